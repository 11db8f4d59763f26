#include "MVARSLocale.h"

#include "MVARS.h"

#include <QLocale>

namespace {

// Language abbreviations by language, script and country code; a row without a script fits
// any script. The first row of a language stands for its countries that have no row.
struct LocaleRow {
    const char* Language;
    const char* Script;
    const char* Country;
    const char* Abbrev;
};

const LocaleRow LocaleRows[] = {
    {"ar", "", "SA", "ARA"}, {"ar", "", "IQ", "ARI"}, {"ar", "", "EG", "ARE"}, {"ar", "", "LY", "ARL"},
    {"ar", "", "DZ", "ARG"}, {"ar", "", "MA", "ARM"}, {"ar", "", "TN", "ART"}, {"ar", "", "OM", "ARO"},
    {"ar", "", "YE", "ARY"}, {"ar", "", "SY", "ARS"}, {"ar", "", "JO", "ARJ"}, {"ar", "", "LB", "ARB"},
    {"ar", "", "KW", "ARK"}, {"ar", "", "AE", "ARU"}, {"ar", "", "BH", "ARH"}, {"ar", "", "QA", "ARQ"},
    {"bg", "", "BG", "BGR"}, {"ca", "", "ES", "CAT"},
    {"zh", "Hans", "CN", "CHS"}, {"zh", "Hant", "TW", "CHT"}, {"zh", "Hant", "HK", "ZHH"},
    {"zh", "Hans", "SG", "ZHI"}, {"zh", "Hant", "MO", "ZHM"},
    {"cs", "", "CZ", "CSY"}, {"da", "", "DK", "DAN"},
    {"de", "", "DE", "DEU"}, {"de", "", "CH", "DES"}, {"de", "", "AT", "DEA"}, {"de", "", "LU", "DEL"},
    {"de", "", "LI", "DEC"}, {"el", "", "GR", "ELL"},
    {"en", "", "US", "ENU"}, {"en", "", "GB", "ENG"}, {"en", "", "AU", "ENA"}, {"en", "", "CA", "ENC"},
    {"en", "", "NZ", "ENZ"}, {"en", "", "IE", "ENI"}, {"en", "", "ZA", "ENS"}, {"en", "", "JM", "ENJ"},
    {"en", "", "BZ", "ENL"}, {"en", "", "TT", "ENT"}, {"en", "", "ZW", "ENW"}, {"en", "", "PH", "ENP"},
    {"en", "", "IN", "ENN"}, {"en", "", "MY", "ENM"}, {"en", "", "SG", "ENE"},
    {"es", "", "ES", "ESN"}, {"es", "", "MX", "ESM"}, {"es", "", "GT", "ESG"}, {"es", "", "CR", "ESC"},
    {"es", "", "PA", "ESA"}, {"es", "", "DO", "ESD"}, {"es", "", "VE", "ESV"}, {"es", "", "CO", "ESO"},
    {"es", "", "PE", "ESR"}, {"es", "", "AR", "ESS"}, {"es", "", "EC", "ESF"}, {"es", "", "CL", "ESL"},
    {"es", "", "UY", "ESY"}, {"es", "", "PY", "ESZ"}, {"es", "", "BO", "ESB"}, {"es", "", "SV", "ESE"},
    {"es", "", "HN", "ESH"}, {"es", "", "NI", "ESI"}, {"es", "", "PR", "ESU"}, {"es", "", "US", "EST"},
    {"fi", "", "FI", "FIN"},
    {"fr", "", "FR", "FRA"}, {"fr", "", "BE", "FRB"}, {"fr", "", "CA", "FRC"}, {"fr", "", "CH", "FRS"},
    {"fr", "", "LU", "FRL"}, {"fr", "", "MC", "FRM"},
    {"he", "", "IL", "HEB"}, {"hu", "", "HU", "HUN"}, {"is", "", "IS", "ISL"},
    {"it", "", "IT", "ITA"}, {"it", "", "CH", "ITS"}, {"ja", "", "JP", "JPN"}, {"ko", "", "KR", "KOR"},
    {"nl", "", "NL", "NLD"}, {"nl", "", "BE", "NLB"}, {"nb", "", "NO", "NOR"}, {"nn", "", "NO", "NON"},
    {"pl", "", "PL", "PLK"}, {"pt", "", "BR", "PTB"}, {"pt", "", "PT", "PTG"}, {"ro", "", "RO", "ROM"},
    {"ru", "", "RU", "RUS"}, {"hr", "", "HR", "HRV"}, {"hr", "", "BA", "HRB"},
    {"sr", "Latn", "RS", "SRL"}, {"sr", "Cyrl", "RS", "SRB"}, {"sr", "Latn", "BA", "SRS"},
    {"sr", "Cyrl", "BA", "SRN"}, {"sr", "Latn", "ME", "SRP"}, {"sr", "Cyrl", "ME", "SRQ"},
    {"sk", "", "SK", "SKY"}, {"sq", "", "AL", "SQI"}, {"sv", "", "SE", "SVE"}, {"sv", "", "FI", "SVF"},
    {"th", "", "TH", "THA"}, {"tr", "", "TR", "TRK"}, {"ur", "", "PK", "URD"}, {"id", "", "ID", "IND"},
    {"uk", "", "UA", "UKR"}, {"be", "", "BY", "BEL"}, {"sl", "", "SI", "SLV"}, {"et", "", "EE", "ETI"},
    {"lv", "", "LV", "LVI"}, {"lt", "", "LT", "LTH"}, {"fa", "", "IR", "FAR"}, {"vi", "", "VN", "VIT"},
    {"hy", "", "AM", "HYE"}, {"eu", "", "ES", "EUQ"}, {"mk", "", "MK", "MKI"}, {"af", "", "ZA", "AFK"},
    {"ka", "", "GE", "KAT"}, {"fo", "", "FO", "FOS"}, {"hi", "", "IN", "HIN"}, {"mt", "", "MT", "MLT"},
    {"ms", "", "MY", "MSL"}, {"ms", "", "BN", "MSB"}, {"kk", "", "KZ", "KKZ"}, {"sw", "", "KE", "SWK"},
    {"gl", "", "ES", "GLC"}, {"cy", "", "GB", "CYM"}, {"ga", "", "IE", "IRE"},
};

// Three-letter country abbreviations by two-letter country code.
struct CountryRow {
    const char* Code;
    const char* Abbrev;
};

const CountryRow CountryRows[] = {
    {"AE", "ARE"}, {"AL", "ALB"}, {"AM", "ARM"}, {"AR", "ARG"}, {"AT", "AUT"}, {"AU", "AUS"}, {"BA", "BIH"},
    {"BE", "BEL"}, {"BG", "BGR"}, {"BH", "BHR"}, {"BN", "BRN"}, {"BO", "BOL"}, {"BR", "BRA"}, {"BY", "BLR"},
    {"BZ", "BLZ"}, {"CA", "CAN"}, {"CH", "CHE"}, {"CL", "CHL"}, {"CN", "CHN"}, {"CO", "COL"}, {"CR", "CRI"},
    {"CZ", "CZE"}, {"DE", "DEU"}, {"DK", "DNK"}, {"DO", "DOM"}, {"DZ", "DZA"}, {"EC", "ECU"}, {"EE", "EST"},
    {"EG", "EGY"}, {"ES", "ESP"}, {"FI", "FIN"}, {"FO", "FRO"}, {"FR", "FRA"}, {"GB", "GBR"}, {"GE", "GEO"},
    {"GR", "GRC"}, {"GT", "GTM"}, {"HK", "HKG"}, {"HN", "HND"}, {"HR", "HRV"}, {"HU", "HUN"}, {"ID", "IDN"},
    {"IE", "IRL"}, {"IL", "ISR"}, {"IN", "IND"}, {"IQ", "IRQ"}, {"IR", "IRN"}, {"IS", "ISL"}, {"IT", "ITA"},
    {"JM", "JAM"}, {"JO", "JOR"}, {"JP", "JPN"}, {"KE", "KEN"}, {"KR", "KOR"}, {"KW", "KWT"}, {"KZ", "KAZ"},
    {"LB", "LBN"}, {"LI", "LIE"}, {"LT", "LTU"}, {"LU", "LUX"}, {"LV", "LVA"}, {"LY", "LBY"}, {"MA", "MAR"},
    {"MC", "MCO"}, {"ME", "MNE"}, {"MK", "MKD"}, {"MO", "MAC"}, {"MT", "MLT"}, {"MX", "MEX"}, {"MY", "MYS"},
    {"NI", "NIC"}, {"NL", "NLD"}, {"NO", "NOR"}, {"NZ", "NZL"}, {"OM", "OMN"}, {"PA", "PAN"}, {"PE", "PER"},
    {"PH", "PHL"}, {"PK", "PAK"}, {"PL", "POL"}, {"PR", "PRI"}, {"PT", "PRT"}, {"PY", "PRY"}, {"QA", "QAT"},
    {"RO", "ROU"}, {"RS", "SRB"}, {"RU", "RUS"}, {"SA", "SAU"}, {"SE", "SWE"}, {"SG", "SGP"}, {"SI", "SVN"},
    {"SK", "SVK"}, {"SV", "SLV"}, {"SY", "SYR"}, {"TH", "THA"}, {"TN", "TUN"}, {"TR", "TUR"}, {"TT", "TTO"},
    {"TW", "TWN"}, {"UA", "UKR"}, {"US", "USA"}, {"UY", "URY"}, {"VE", "VEN"}, {"VN", "VNM"}, {"YE", "YEM"},
    {"ZA", "ZAF"}, {"ZW", "ZWE"},
};

struct FileRow {
    const char* Abbrevs;
    const char* File;
};

// Space-separated abbreviations of each language file.
const FileRow FileRows[] = {
    {"ENG ENM ANG", "English.txt"},
    {"RUS", "Russian.txt"},
    {"DEU GER GMH GOH GEM DEA DEL DES DEC", "German.txt"},
    {"NLD", "Dutch.txt"},
    {"POL PLK", "Polish.txt"},
    {"UKR", "Ukrainian.txt"},
    {"FRA FRE FRM FRC FRO FRS FRL FRB", "French.txt"},
    {"ESL ESS ESB ESO ESC ESD ESF ESE ESG ESH ESM ESI ESA ESZ ESR ESU ESN ESY ESV", "Spanish.txt"},
    {"MLT", "Maltese.txt"},
    {"GRC ELL GRE", "Greek.txt"},
    {"POR PTB PTG", "Portuguese.txt"},
    {"ITA ITS", "Italian.txt"},
    {"KOR", "Korean.txt"},
    {"ROM", "Romanian.txt"},
    {"SRB SRN SRL SRS", "Serbian.txt"},
    {"FIN", "Finnish.txt"},
    {"DAN", "Danish.txt"},
    {"CSY", "Czech.txt"},
    {"SLV", "Slovenian.txt"},
    {"BGR", "Bulgarian.txt"},
    {"HUN", "Hungarian.txt"},
    {"IND", "Indonesian.txt"},
    {"HEB", "Hebrew.txt"},
    {"HRV", "Croatian.txt"},
    {"TRK", "Turkish.txt"},
    {"SKY", "Slovak.txt"},
    {"ARB", "Arabic.txt"},
    // Simplified script for mainland China and Singapore, traditional for Taiwan, Hong Kong
    // and Macao.
    {"CHS ZHI CHI", "ChineseSmpl.txt"},
    {"CHT ZHH ZHM", "ChineseBig5.txt"},
};

const char* const DefaultFile = "English.txt";

bool ScriptFits(const LocaleRow& row, const QByteArray& script)
{
    return row.Script[0] == '\0' || script == row.Script;
}

} // namespace

bool LocaleLanguageAbbrev(const QLocale& locale, QByteArray& languageAbbrev)
{
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) return false;
    const QByteArray language = QLocale::languageToCode(locale.language()).toLatin1();
    const QByteArray script = QLocale::scriptToCode(locale.script()).toLatin1();
    const QByteArray country = QLocale::territoryToCode(locale.territory()).toLatin1();
    const LocaleRow* first = nullptr;
    for (const LocaleRow& row : LocaleRows) {
        if (language != row.Language || !ScriptFits(row, script)) continue;
        if (country == row.Country) {
            languageAbbrev = row.Abbrev;
            return true;
        }
        if (!first) first = &row;
    }
    if (first) {
        languageAbbrev = first->Abbrev;
        return true;
    }
    const QByteArray iso = QLocale::languageToCode(locale.language(), QLocale::ISO639Part2).toLatin1().toUpper();
    if (iso.isEmpty()) return false;
    languageAbbrev = iso;
    return true;
}

bool LocaleCountryAbbrev(const QLocale& locale, QByteArray& countryAbbrev)
{
    const QByteArray country = QLocale::territoryToCode(locale.territory()).toLatin1();
    for (const CountryRow& row : CountryRows)
        if (country == row.Code) {
            countryAbbrev = row.Abbrev;
            return true;
        }
    return false;
}

QByteArray LanguageFileForAbbrev(const QByteArray& languageAbbrev)
{
    const QByteArray upper = languageAbbrev.toUpper();
    if (upper.isEmpty()) return DefaultFile;
    for (const FileRow& row : FileRows)
        for (const QByteArray& abbrev : QByteArray(row.Abbrevs).split(' '))
            if (abbrev == upper) return row.File;
    return DefaultFile;
}

void MVARS::DetectLocaleLanguage(QByteArray& languageAbbrev, QByteArray& defaultFile, QByteArray& countryAbbrev)
{
    // The default locale is the user's unless the program set another.
    const QLocale locale;
    if (LocaleLanguageAbbrev(locale, languageAbbrev)) defaultFile = LanguageFileForAbbrev(languageAbbrev);
    LocaleCountryAbbrev(locale, countryAbbrev);
}

void MVARS::DetectLocale() { DetectLocaleLanguage(LanguageAbbrev, DefaultLanguageFile, CountryCode); }
