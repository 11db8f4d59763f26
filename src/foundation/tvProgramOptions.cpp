#include "tvProgramOptions.h"
#include "FileReplacer.h"
#include "tvTVMisc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace {

// Codes shared by several operations.
constexpr int32_t rcOk = 0;
constexpr int32_t rcException = -1;
constexpr int32_t rcMissing = -2;
constexpr int32_t rcFailed = -3;
constexpr int32_t rcNotLoaded = -4;
constexpr int32_t rcWrongType = -5;

bool ValueDiffers(const tvExtInfo& a, const tvExtInfo& b) { return a.IsDifferent(&b); }
// Fonts are never compared: every set counts as a change.
bool ValueDiffers(const tvFont&, const tvFont&) { return true; }
template <class T>
bool ValueDiffers(const T& a, const T& b) { return a != b; }

// Puts a whole image in place of the stream's content.
bool ReplaceStreamContent(TStream& stream, const QByteArray& image)
{
    if (stream.Position() != 0 && !stream.Seek(0)) return false;
    if (!stream.WriteExact(image.constData(), int32_t(image.size()))) return false;
    // What lay behind a shorter image is cut off where the stream allows it.
    if (stream.Size() > image.size()) stream.SetSize(image.size());
    return true;
}

} // namespace

tvProgramOptions::tvProgramOptions(tvTVMisc* helper, TStream* stream, Clock* clock)
    : Stream(stream), StreamMode(true), Helper(helper),
      TheClock(clock ? clock : &SystemClock::Instance()), Replacer(&FileReplacer::Default())
{
    LastSaveTime = Now();
    if (Stream && Stream->Position() != 0) Stream->Seek(0);
}

tvProgramOptions::tvProgramOptions(tvTVMisc* helper, const QString& fileName, Clock* clock, FileReplacer* replacer)
    : StreamMode(false), Helper(helper), TheClock(clock ? clock : &SystemClock::Instance()),
      Replacer(replacer ? replacer : &FileReplacer::Default())
{
    LastSaveTime = Now();
    if (QFileInfo::exists(fileName)) LoadFromFile(fileName);
    else CreateNewFile(fileName);
}

tvProgramOptions::~tvProgramOptions()
{
    if (Loaded) Close();
}

void tvProgramOptions::MarkSaved()
{
    ChangeCount = 0;
    LastSaveTime = Now();
}

// ---------------------------------------------------------------- images

int32_t tvProgramOptions::ReadImage(TStream& stream)
{
    try {
        int32_t version = 0;
        if (!stream.ReadInt32(version)) return rcFailed;
        if (version != ImageVersion) return -4;
        int32_t count = 0;
        if (!stream.ReadInt32(count) || !tvStructs::LengthInRange(count)) return rcFailed;
        std::vector<std::unique_ptr<tvOneOption>> list;
        for (int32_t i = 0; i < count; ++i) {
            tvExtInfo entry;
            if (entry.ReadFromStream(stream) < 0) return rcFailed;
            auto option = std::make_unique<tvOneOption>();
            if (option->ReadRecord(entry) < 0) return rcFailed;
            list.push_back(std::move(option));
        }
        OptionList = std::move(list);
        Loaded = true;
        MarkSaved();
        return rcOk;
    } catch (...) {
        return rcFailed;
    }
}

bool tvProgramOptions::BuildImage(QByteArray& image) const
{
    try {
        TMemoryStream out;
        if (!out.WriteInt32(ImageVersion) || !out.WriteInt32(int32_t(OptionList.size()))) return false;
        tvExtInfo record;
        for (const auto& option : OptionList) {
            if (option->WriteRecord(record) < 0 || record.WriteToStream(out) < 0) return false;
        }
        image = out.Bytes();
        return true;
    } catch (...) {
        return false;
    }
}

// Writes the image to a free sibling of the file and renames it over the file. -3 when the
// sibling cannot be made or written, -4 when it cannot take the file's name; the old file is
// left as it was in both cases.
int32_t tvProgramOptions::WriteFileImage(const QString& fileName, const QByteArray& image)
{
    QString sibling;
    const int32_t found = Helper ? Helper->MakeUniqueFileName(fileName, QString(), sibling)
                                 : tvTVMisc().MakeUniqueFileName(fileName, QString(), sibling);
    if (found != 0) return rcFailed;
    if (!Replacer->WriteNewFile(sibling, image)) {
        QFile::remove(sibling);
        return rcFailed;
    }
    // With the old file gone, the sibling already has the file's name.
    if (sibling == fileName) return rcOk;
    if (!Replacer->RenameOver(sibling, fileName)) {
        QFile::remove(sibling);
        return -4;
    }
    return rcOk;
}

// ---------------------------------------------------------------- life

int32_t tvProgramOptions::CreateNewFile(const QString& fileName)
{
    try {
        if (Loaded) return -4;
        const QString folder = QFileInfo(fileName).absolutePath();
        if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) return -2;
        TMemoryStream out;
        if (!out.WriteInt32(ImageVersion) || !out.WriteInt32(0)) return rcFailed;
        if (WriteFileImage(fileName, out.Bytes()) != rcOk) return rcFailed;
        return LoadFromFile(fileName) == rcOk ? rcOk : -5;
    } catch (...) {
        return rcException;
    }
}

int32_t tvProgramOptions::CreateNewInStream()
{
    if (Loaded) return -4;
    if (!StreamMode || !Stream) return -2;
    try {
        if (Stream->Position() != 0 && !Stream->Seek(0)) return rcFailed;
        if (!Stream->WriteInt32(ImageVersion) || !Stream->WriteInt32(0)) return rcFailed;
    } catch (...) {
        return rcFailed;
    }
    return LoadFromStream() == rcOk ? rcOk : -5;
}

int32_t tvProgramOptions::LoadFromFile(const QString& fileName)
{
    if (Loaded) return -5;
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) return -2;
    TDeviceStream stream(&file);
    const int32_t rc = ReadImage(stream);
    file.close();
    if (rc != rcOk) return rc;
    FileName = fileName;
    StreamMode = false;
    return rcOk;
}

int32_t tvProgramOptions::LoadFromStream()
{
    if (!StreamMode || !Stream) return -2;
    // A failed load leaves the store not loaded, whatever it held before.
    ClearList();
    Loaded = false;
    if (Stream->Position() != 0 && !Stream->Seek(0)) return rcFailed;
    return ReadImage(*Stream);
}

int32_t tvProgramOptions::Save() { return StreamMode ? SaveStream() : SaveFile(); }

int32_t tvProgramOptions::SaveToStream() { return StreamMode ? SaveStream() : SaveFile(); }

int32_t tvProgramOptions::SaveFile()
{
    if (!Loaded) return -2;
    try {
        QByteArray image;
        if (!BuildImage(image)) return rcFailed;
        const int32_t rc = WriteFileImage(FileName, image);
        if (rc != rcOk) return rc;
        MarkSaved();
        return rcOk;
    } catch (...) {
        return rcFailed;
    }
}

int32_t tvProgramOptions::SaveStream()
{
    if (!Loaded) return -2;
    if (!Stream) return rcFailed;
    try {
        QByteArray image;
        if (!BuildImage(image) || !ReplaceStreamContent(*Stream, image)) return rcFailed;
        MarkSaved();
        return rcOk;
    } catch (...) {
        return rcFailed;
    }
}

int32_t tvProgramOptions::Close()
{
    try {
        if (!Loaded) return rcOk;
        Save();
        ClearList();
        Loaded = false;
        return rcOk;
    } catch (...) {
        return rcException;
    }
}

void tvProgramOptions::ClearList() { OptionList.clear(); }

int32_t tvProgramOptions::AttachStream(TStream* stream)
{
    if (!Loaded) return -2;
    Stream = stream;
    StreamMode = true;
    return rcOk;
}

bool tvProgramOptions::NeedsSave() const
{
    if (AutoSaveSuspended) return false;
    if (MaxChanges > 0 && ChangeCount >= MaxChanges) return true;
    if (MaxSeconds <= 0) return false;
    // Whole milliseconds first, so that 120 s stored as a fraction of a day counts as 120.
    const int64_t ms = std::llround(std::fabs(Now() - LastSaveTime) * DateUtils::MSecsPerDay);
    return ms / 1000 >= MaxSeconds;
}

bool tvProgramOptions::IsNameFree(const QString& name) const
{
    if (!Loaded) return false;
    for (const auto& option : OptionList) {
        if (option->GetName() == name) return false;
    }
    return true;
}

int32_t tvProgramOptions::Find(const QString& name, tvOneOption*& option) const
{
    try {
        if (!Loaded) return rcNotLoaded;
        for (const auto& candidate : OptionList) {
            if (candidate->GetName() == name) {
                option = candidate.get();
                return rcOk;
            }
        }
        return rcMissing;
    } catch (...) {
        return rcException;
    }
}

// ---------------------------------------------------------------- typed operations

int32_t tvProgramOptions::CountChange(const std::function<void()>& undo)
{
    ++ChangeCount;
    if (NeedsSave() && Save() != rcOk) {
        // A change whose automatic save failed is not kept in memory either.
        undo();
        --ChangeCount;
        return rcFailed;
    }
    return rcOk;
}

template <class Option>
int32_t tvProgramOptions::AddOption(const QString& name, const QString& group, const typename Option::ValueType& value)
{
    try {
        if (!Loaded) return rcNotLoaded;
        if (!IsNameFree(name)) return rcMissing;
        OptionList.push_back(std::make_unique<tvOneOption>(std::make_unique<Option>(name, group, value)));
        return CountChange([this] { OptionList.pop_back(); });
    } catch (...) {
        return rcException;
    }
}

template <class Option>
int32_t tvProgramOptions::SetOption(const QString& name, const QString& group, const typename Option::ValueType& value)
{
    tvOneOption* found = nullptr;
    const int32_t rc = Find(name, found);
    if (rc == rcMissing) return AddOption<Option>(name, group, value);
    if (rc != rcOk) return rc;
    try {
        Option* option = found->As<Option>();
        if (!option) return rcWrongType;
        const QString oldGroup = option->GetGroup();
        typename Option::ValueType oldValue;
        option->GetValue(oldValue);
        const bool groupChanged = oldGroup != group;
        const bool valueChanged = ValueDiffers(oldValue, value);
        if (!groupChanged && !valueChanged) return rcOk;
        if (groupChanged) option->SetGroup(group);
        if (valueChanged) option->SetValue(value);
        return CountChange([&] {
            option->SetValue(oldValue);
            option->SetGroup(oldGroup);
        });
    } catch (...) {
        return rcException;
    }
}

template <class Option>
int32_t tvProgramOptions::GetOption(const QString& name, typename Option::ValueType& value) const
{
    tvOneOption* found = nullptr;
    const int32_t rc = Find(name, found);
    if (rc != rcOk) return rc;
    const Option* option = found->As<Option>();
    if (!option) return rcWrongType;
    option->GetValue(value);
    return rcOk;
}

int32_t tvProgramOptions::SetInt32Value(const QString& name, int32_t value)
{
    tvOneOption* found = nullptr;
    const int32_t rc = Find(name, found);
    if (rc != rcOk) return rc;
    tvOption_int32* option = found->As<tvOption_int32>();
    if (!option) return rcWrongType;
    int32_t old = 0;
    option->GetValue(old);
    if (old == value) return rcOk;
    option->SetValue(value);
    return CountChange([&] { option->SetValue(old); });
}

int32_t tvProgramOptions::AddInt32(const QString& n, const QString& g, int32_t v) { return AddOption<tvOption_int32>(n, g, v); }
int32_t tvProgramOptions::SetInt32(const QString& n, const QString& g, int32_t v) { return SetOption<tvOption_int32>(n, g, v); }
int32_t tvProgramOptions::GetInt32(const QString& n, int32_t& v) const { return GetOption<tvOption_int32>(n, v); }
int32_t tvProgramOptions::AddBool(const QString& n, const QString& g, bool v) { return AddOption<tvOption_bool>(n, g, v); }
int32_t tvProgramOptions::SetBool(const QString& n, const QString& g, bool v) { return SetOption<tvOption_bool>(n, g, v); }
int32_t tvProgramOptions::GetBool(const QString& n, bool& v) const { return GetOption<tvOption_bool>(n, v); }
int32_t tvProgramOptions::AddWString(const QString& n, const QString& g, const QString& v) { return AddOption<tvOption_WString>(n, g, v); }
int32_t tvProgramOptions::SetWString(const QString& n, const QString& g, const QString& v) { return SetOption<tvOption_WString>(n, g, v); }
int32_t tvProgramOptions::GetWString(const QString& n, QString& v) const { return GetOption<tvOption_WString>(n, v); }
int32_t tvProgramOptions::AddFontRec(const QString& n, const QString& g, const tvFont& v) { return AddOption<tvOption_Font>(n, g, v); }
int32_t tvProgramOptions::SetFontRec(const QString& n, const QString& g, const tvFont& v) { return SetOption<tvOption_Font>(n, g, v); }
int32_t tvProgramOptions::GetFontRec(const QString& n, tvFont& v) const { return GetOption<tvOption_Font>(n, v); }
int32_t tvProgramOptions::AddFont(const QString& n, const QString& g, const TFontData& v) { return AddFontRec(n, g, tvFont(v)); }
int32_t tvProgramOptions::SetFont(const QString& n, const QString& g, const TFontData& v) { return SetFontRec(n, g, tvFont(v)); }
int32_t tvProgramOptions::GetFont(const QString& n, TFontData& v) const
{
    tvFont font;
    const int32_t rc = GetFontRec(n, font);
    if (rc == rcOk) font.AssignTo(v);
    return rc;
}
int32_t tvProgramOptions::AddColor(const QString& n, const QString& g, int32_t v) { return AddOption<tvOption_Color>(n, g, v); }
int32_t tvProgramOptions::SetColor(const QString& n, const QString& g, int32_t v) { return SetOption<tvOption_Color>(n, g, v); }
int32_t tvProgramOptions::GetColor(const QString& n, int32_t& v) const { return GetOption<tvOption_Color>(n, v); }
int32_t tvProgramOptions::AddUInt32(const QString& n, const QString& g, uint32_t v) { return AddOption<tvOption_uint32>(n, g, v); }
int32_t tvProgramOptions::SetUInt32(const QString& n, const QString& g, uint32_t v) { return SetOption<tvOption_uint32>(n, g, v); }
int32_t tvProgramOptions::GetUInt32(const QString& n, uint32_t& v) const { return GetOption<tvOption_uint32>(n, v); }
int32_t tvProgramOptions::AddUInt8(const QString& n, const QString& g, uint8_t v) { return AddOption<tvOption_uint8>(n, g, v); }
int32_t tvProgramOptions::SetUInt8(const QString& n, const QString& g, uint8_t v) { return SetOption<tvOption_uint8>(n, g, v); }
int32_t tvProgramOptions::GetUInt8(const QString& n, uint8_t& v) const { return GetOption<tvOption_uint8>(n, v); }
int32_t tvProgramOptions::AddExtInfo(const QString& n, const QString& g, const tvExtInfo& v) { return AddOption<tvOption_tvExtInfo>(n, g, v); }
int32_t tvProgramOptions::SetExtInfo(const QString& n, const QString& g, const tvExtInfo& v) { return SetOption<tvOption_tvExtInfo>(n, g, v); }
int32_t tvProgramOptions::GetExtInfo(const QString& n, tvExtInfo& v) const { return GetOption<tvOption_tvExtInfo>(n, v); }
