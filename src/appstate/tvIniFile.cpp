#include "tvIniFile.h"

#include "tvLegacyText.h"

#include <QFile>
#include <QStringDecoder>
#include <filesystem>
#include <system_error>

namespace {

QString Fold(const QString& name) { return name.toCaseFolded(); }

} // namespace

tvIniFile::tvIniFile(const QString& filePath)
{
    // Only a regular file or a compiled-in resource: a pipe or a device would block or never
    // end.
    std::error_code error;
    const bool resource = filePath.startsWith(u':');
    if (!resource && !std::filesystem::is_regular_file(std::filesystem::path(filePath.toStdU16String()), error))
        return;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) return;
    if (file.size() > MaxFileBytes) return;
    // One byte beyond the file's size finds a file that grew since; the buffer is as large
    // as the file, not as the limit.
    const QByteArray bytes = file.read(file.size() + 1);
    if (bytes.size() > MaxFileBytes) return;
    Parse(DecodeText(bytes));
    Loaded = true;
}

tvIniFile tvIniFile::FromBytes(const QByteArray& bytes)
{
    tvIniFile ini;
    if (bytes.size() > MaxFileBytes) return ini;
    ini.Parse(DecodeText(bytes));
    ini.Loaded = true;
    return ini;
}

QString tvIniFile::DecodeText(const QByteArray& bytes)
{
    if (bytes.size() >= 2) {
        const auto b0 = static_cast<uint8_t>(bytes[0]), b1 = static_cast<uint8_t>(bytes[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
            QStringDecoder decoder(b0 == 0xFF ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                                   QStringConverter::Flag::Default);
            return decoder.decode(bytes.mid(2));
        }
    }
    QString text = LegacyText::FromAnsi(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

void tvIniFile::Parse(const QString& text)
{
    Section* current = nullptr;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos <= size) {
        qsizetype end = pos;
        while (end < size && text[end] != u'\n' && text[end] != u'\r') ++end;
        const QString line = text.mid(pos, end - pos).trimmed();
        pos = end + 1;
        if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n') ++pos;

        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            const QString name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
            const QString folded = Fold(name);
            auto found = SectionIndex.constFind(folded);
            if (found == SectionIndex.constEnd()) {
                found = SectionIndex.insert(folded, SectionList.size());
                SectionList.push_back(Section{name, {}, {}});
            }
            current = &SectionList[*found];
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        if (key.isEmpty()) continue;
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        const QString folded = Fold(key);
        if (current->Index.contains(folded)) continue;
        current->Index.insert(folded, current->Entries.size());
        current->Entries.push_back(Entry{key, value});
    }
}

const tvIniFile::Section* tvIniFile::FindSection(const QString& name) const
{
    const auto found = SectionIndex.constFind(Fold(name.trimmed()));
    return found == SectionIndex.constEnd() ? nullptr : &SectionList[*found];
}

const tvIniFile::Entry* tvIniFile::FindEntry(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    if (!s) return nullptr;
    const auto found = s->Index.constFind(Fold(key.trimmed()));
    return found == s->Index.constEnd() ? nullptr : &s->Entries[*found];
}

QStringList tvIniFile::Sections() const
{
    QStringList names;
    for (const Section& s : SectionList) names << s.Name;
    return names;
}

bool tvIniFile::SectionExists(const QString& section) const { return FindSection(section) != nullptr; }

QStringList tvIniFile::Keys(const QString& section) const
{
    QStringList keys;
    if (const Section* s = FindSection(section))
        for (const Entry& e : s->Entries) keys << e.Key;
    return keys;
}

bool tvIniFile::ValueExists(const QString& section, const QString& key) const
{
    return FindEntry(section, key) != nullptr;
}

QString tvIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Entry* e = FindEntry(section, key);
    return e ? e->Value : defaultValue;
}

bool tvIniFile::ParseInteger(const QString& text, int32_t& value)
{
    QString t = text;
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.front() == u'-';
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty()) return false;
    int64_t n = 0;
    for (QChar c : t) {
        const char16_t u = c.unicode();
        int digit = -1;
        if (u >= u'0' && u <= u'9') digit = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f') digit = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F') digit = u - u'A' + 10;
        if (digit < 0) return false;
        n = n * base + digit;
        if (n > int64_t(UINT32_MAX)) return false;
    }
    if (negative) n = -n;
    // Hexadecimal may spell a negative number by its bits, as "$FFFFFFFF" for -1.
    if (base == 16 && !negative && n > INT32_MAX && n <= int64_t(UINT32_MAX)) n -= int64_t(1) << 32;
    if (n < INT32_MIN || n > INT32_MAX) return false;
    value = static_cast<int32_t>(n);
    return true;
}

int32_t tvIniFile::ReadInteger(const QString& section, const QString& key, int32_t defaultValue) const
{
    const Entry* e = FindEntry(section, key);
    int32_t value = defaultValue;
    if (!e || !ParseInteger(e->Value, value)) return defaultValue;
    return value;
}

bool tvIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}
