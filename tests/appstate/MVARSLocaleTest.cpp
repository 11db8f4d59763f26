#include "MVARSLocale.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(MVARSLocale, LocalesGiveTheirAbbreviationsAndLanguageFile)
{
    const struct {
        const char* Locale;
        const char* Language;
        const char* Country;
        const char* File;
    } cases[] = {
        {"es_ES", "ESN", "ESP", "Spanish.txt"},
        {"pt_BR", "PTB", "BRA", "Portuguese.txt"},
        {"nl_BE", "NLB", "BEL", "English.txt"}, // only Dutch of the Netherlands has a file
        {"de_LI", "DEC", "LIE", "German.txt"},
        {"de_CH", "DES", "CHE", "German.txt"},
        {"en_US", "ENU", "USA", "English.txt"},
        {"ru_RU", "RUS", "RUS", "Russian.txt"},
        {"zh_CN", "CHS", "CHN", "ChineseSmpl.txt"},
        {"zh_TW", "CHT", "TWN", "ChineseBig5.txt"},
        {"zh_HK", "ZHH", "HKG", "ChineseBig5.txt"},
        {"sr_Latn_RS", "SRL", "SRB", "Serbian.txt"},
        {"sr_Cyrl_BA", "SRN", "BIH", "Serbian.txt"},
        {"ja_JP", "JPN", "JPN", "English.txt"},
        {"de_BE", "DEU", "BEL", "German.txt"}, // a country without a row of its language
    };
    for (const auto& c : cases) {
        const QLocale locale(QString::fromLatin1(c.Locale));
        QByteArray language = "unset", country = "unset";
        EXPECT_TRUE(LocaleLanguageAbbrev(locale, language)) << c.Locale;
        EXPECT_TRUE(LocaleCountryAbbrev(locale, country)) << c.Locale;
        EXPECT_EQ(language, c.Language) << c.Locale;
        EXPECT_EQ(country, c.Country) << c.Locale;
        EXPECT_EQ(LanguageFileForAbbrev(language), c.File) << c.Locale;
    }
}

TEST(MVARSLocale, ALocaleWithoutLanguageLeavesTheOutputs)
{
    QByteArray language = "kept", country = "kept";
    EXPECT_FALSE(LocaleLanguageAbbrev(QLocale::c(), language));
    EXPECT_FALSE(LocaleCountryAbbrev(QLocale::c(), country));
    EXPECT_EQ(language, "kept");
    EXPECT_EQ(country, "kept");
}

TEST(MVARSLocale, AbbreviationsAreComparedInUpperCase)
{
    const struct {
        const char* Abbrev;
        const char* File;
    } cases[] = {
        {"DEU", "German.txt"},      {"des", "German.txt"},       {"SRL", "Serbian.txt"},
        {"SRB", "Serbian.txt"},     {"ENU", "English.txt"},      {"JPN", "English.txt"},
        {"", "English.txt"},        {"ARB", "Arabic.txt"},       {"ARA", "English.txt"},
        {"Ptg", "Portuguese.txt"},  {"CHI", "ChineseSmpl.txt"},  {"ZHM", "ChineseBig5.txt"},
        {"DE", "English.txt"},      {"DEUX", "English.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageFileForAbbrev(c.Abbrev), c.File) << c.Abbrev;
}
