#pragma once
// The user's locale as the three-letter language and country abbreviations that the program
// keys its defaults on (ENU, DEU, ESN; USA, DEU, ESP), and the language file they suggest.
#include <QByteArray>

class QLocale;

// False when the locale names no language (the C locale); the outputs are then unchanged.
bool LocaleLanguageAbbrev(const QLocale& locale, QByteArray& languageAbbrev);
// False when the locale names no country the table knows; the output is then unchanged.
bool LocaleCountryAbbrev(const QLocale& locale, QByteArray& countryAbbrev);
// The language file of a language abbreviation, compared in upper case; "English.txt" for
// any abbreviation without a file of its own.
QByteArray LanguageFileForAbbrev(const QByteArray& languageAbbrev);
