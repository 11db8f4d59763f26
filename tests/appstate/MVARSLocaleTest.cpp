#include "MVARSLocale.h"

#include "MvarsTestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Makes a locale the program's default for the lifetime of the object.
class ScopedDefaultLocale {
public:
    explicit ScopedDefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(Saved); }
    ScopedDefaultLocale(const ScopedDefaultLocale&) = delete;
    ScopedDefaultLocale& operator=(const ScopedDefaultLocale&) = delete;

private:
    QLocale Saved;
};

} // namespace

TEST(MVARSLocale, SettingDefaultsTakeTheUserLocale)
{
    const struct {
        const char* Locale;
        const char* Language;
        const char* Country;
        const char* File;
        int32_t Region;
    } cases[] = {
        {"es_ES", "ESN", "ESP", "Spanish.txt", 0},
        {"pt_BR", "PTB", "BRA", "Portuguese.txt", 0},
        {"nl_BE", "NLB", "BEL", "English.txt", 0}, // only Dutch of the Netherlands has a file
        {"de_LI", "DEC", "LIE", "German.txt", 2},
        {"ru_RU", "RUS", "RUS", "Russian.txt", 1},
    };
    for (const auto& c : cases) {
        ScopedDefaultLocale locale{QLocale(QString::fromLatin1(c.Locale))};
        MvarsTest::Environment environment;
        const std::unique_ptr<MVARS> vars = environment.MakeVars();
        EXPECT_EQ(vars->LanguageAbbrev, c.Language) << c.Locale;
        EXPECT_EQ(vars->CountryCode, c.Country) << c.Locale;
        EXPECT_EQ(vars->DefaultLanguageFile, c.File) << c.Locale;
        EXPECT_EQ(vars->LinkRegion, c.Region) << c.Locale;
    }
}

TEST(MVARSLocale, ALocaleWithoutTextsLeavesTheStateEmpty)
{
    ScopedDefaultLocale locale{QLocale::c()};
    MvarsTest::Environment environment;
    const std::unique_ptr<MVARS> vars = environment.MakeVars();
    EXPECT_TRUE(vars->LanguageAbbrev.isEmpty());
    EXPECT_TRUE(vars->CountryCode.isEmpty());
    EXPECT_TRUE(vars->DefaultLanguageFile.isEmpty());
    EXPECT_EQ(vars->LinkRegion, 0);
}

TEST(MVARSLocale, MoreLocalesGiveTheirAbbreviationsAndLanguageFile)
{
    const struct {
        const char* Locale;
        const char* Language;
        const char* Country;
        const char* File;
    } cases[] = {
        {"de_CH", "DES", "CHE", "German.txt"},
        {"en_US", "ENU", "USA", "English.txt"},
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
