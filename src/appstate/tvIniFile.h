#pragma once
// A read-only INI file with the rules of the run-time library's ini-file class: sections in
// square brackets, one key=value a line, section and key names compared without regard to
// case, the first of two equal names wins, and a value is the whole rest of its line (commas
// included), trimmed, with one pair of matching enclosing quotes removed.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class tvIniFile {
public:
    // Larger files are not read at all: every key of such a file reads as missing.
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

    tvIniFile() = default;
    // Reads the whole file at once; a missing or unreadable file, or one that is not a regular
    // file, gives an empty one.
    explicit tvIniFile(const QString& filePath);
    static tvIniFile FromBytes(const QByteArray& bytes);
    // UTF-16 with a byte-order mark, else UTF-8 when valid (a UTF-8 mark is dropped), else
    // Windows-1252.
    static QString DecodeText(const QByteArray& bytes);

    // False when the file was missing, unreadable or too large.
    bool IsLoaded() const { return Loaded; }

    QStringList Sections() const;
    bool SectionExists(const QString& section) const;
    // Key names of the section in file order, each name once.
    QStringList Keys(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal with an optional sign, or hexadecimal after "$" or "0x"; anything else, or a
    // number outside int32, gives the default.
    int32_t ReadInteger(const QString& section, const QString& key, int32_t defaultValue) const;
    // An integer value: 0 is false, anything else true; a non-number gives the default.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    static bool ParseInteger(const QString& text, int32_t& value);

private:
    struct Entry {
        QString Key;
        QString Value;
    };
    struct Section {
        QString Name;
        std::vector<Entry> Entries;
        QHash<QString, size_t> Index; // case-folded key -> entry
    };
    void Parse(const QString& text);
    const Section* FindSection(const QString& name) const;
    const Entry* FindEntry(const QString& section, const QString& key) const;

    bool Loaded = false;
    std::vector<Section> SectionList;
    QHash<QString, size_t> SectionIndex; // case-folded name -> section
};
