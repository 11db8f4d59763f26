#pragma once
// The typed key-value store: named options kept in memory and written as one image to a
// file or to a stream the caller owns, saved by itself after a few changes or some time.
#include "Clock.h"
#include "TStream.h"
#include "tvOneOption.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class tvTVMisc;
class FileReplacer;

class tvProgramOptions {
public:
    static constexpr int32_t ImageVersion = 1;
    static constexpr int32_t DefaultMaxChanges = 3;
    static constexpr int32_t DefaultMaxSeconds = 120;

    // Stream mode; nothing is read until LoadFromStream or CreateNewInStream. The clock and
    // the file replacer are the program's own when not given.
    tvProgramOptions(tvTVMisc* helper, TStream* stream, Clock* clock = nullptr);
    // File mode: loads the file when it exists, else creates it.
    tvProgramOptions(tvTVMisc* helper, const QString& fileName, Clock* clock = nullptr,
                     FileReplacer* replacer = nullptr);
    ~tvProgramOptions();
    tvProgramOptions(const tvProgramOptions&) = delete;
    tvProgramOptions& operator=(const tvProgramOptions&) = delete;

    int32_t CreateNewFile(const QString& fileName);
    int32_t CreateNewInStream();
    int32_t LoadFromFile(const QString& fileName);
    int32_t LoadFromStream();
    // The file is replaced by renaming a fully written and flushed new file over it, so a
    // failure at any step leaves the old file loadable.
    int32_t Save();
    // The image is built in memory first; the stream is replaced only by a whole image.
    int32_t SaveToStream();
    int32_t Close();
    void ClearList();
    int32_t AttachStream(TStream* stream);
    void SuspendAutoSave() { AutoSaveSuspended = true; }
    void ResumeAutoSave() { AutoSaveSuspended = false; }
    bool NeedsSave() const;
    bool IsNameFree(const QString& name) const;
    int32_t Find(const QString& name, tvOneOption*& option) const;

    bool IsLoaded() const { return Loaded; }
    bool IsStreamMode() const { return StreamMode; }
    const QString& GetFileName() const { return FileName; }
    int32_t GetChangeCount() const { return ChangeCount; }
    int32_t GetCount() const { return int32_t(OptionList.size()); }

    int32_t AddInt32(const QString& name, const QString& group, int32_t value);
    int32_t SetInt32(const QString& name, const QString& group, int32_t value);
    int32_t SetInt32Value(const QString& name, int32_t value);
    int32_t GetInt32(const QString& name, int32_t& value) const;
    int32_t AddBool(const QString& name, const QString& group, bool value);
    int32_t SetBool(const QString& name, const QString& group, bool value);
    int32_t GetBool(const QString& name, bool& value) const;
    int32_t AddWString(const QString& name, const QString& group, const QString& value);
    int32_t SetWString(const QString& name, const QString& group, const QString& value);
    int32_t GetWString(const QString& name, QString& value) const;
    int32_t AddFontRec(const QString& name, const QString& group, const tvFont& value);
    int32_t SetFontRec(const QString& name, const QString& group, const tvFont& value);
    int32_t GetFontRec(const QString& name, tvFont& value) const;
    int32_t AddFont(const QString& name, const QString& group, const TFontData& value);
    int32_t SetFont(const QString& name, const QString& group, const TFontData& value);
    int32_t GetFont(const QString& name, TFontData& value) const;
    int32_t AddColor(const QString& name, const QString& group, int32_t value);
    int32_t SetColor(const QString& name, const QString& group, int32_t value);
    int32_t GetColor(const QString& name, int32_t& value) const;
    int32_t AddUInt32(const QString& name, const QString& group, uint32_t value);
    int32_t SetUInt32(const QString& name, const QString& group, uint32_t value);
    int32_t GetUInt32(const QString& name, uint32_t& value) const;
    int32_t AddUInt8(const QString& name, const QString& group, uint8_t value);
    int32_t SetUInt8(const QString& name, const QString& group, uint8_t value);
    int32_t GetUInt8(const QString& name, uint8_t& value) const;
    int32_t AddExtInfo(const QString& name, const QString& group, const tvExtInfo& value);
    int32_t SetExtInfo(const QString& name, const QString& group, const tvExtInfo& value);
    int32_t GetExtInfo(const QString& name, tvExtInfo& value) const;

    QString FileName;
    TStream* Stream = nullptr;
    bool StreamMode = true;
    std::vector<std::unique_ptr<tvOneOption>> OptionList;
    int32_t ChangeCount = 0;
    int32_t MaxChanges = DefaultMaxChanges;
    int32_t MaxSeconds = DefaultMaxSeconds;
    TDateTime LastSaveTime = 0.0;
    tvTVMisc* Helper = nullptr;
    bool AutoSaveSuspended = false;
    bool Loaded = false;

private:
    template <class Option>
    int32_t AddOption(const QString& name, const QString& group, const typename Option::ValueType& value);
    template <class Option>
    int32_t SetOption(const QString& name, const QString& group, const typename Option::ValueType& value);
    template <class Option>
    int32_t GetOption(const QString& name, typename Option::ValueType& value) const;

    // Counts a change made in memory and saves when the rule says so; a failed save undoes it.
    int32_t CountChange(const std::function<void()>& undo);
    int32_t ReadImage(TStream& stream);
    bool BuildImage(QByteArray& image) const;
    int32_t WriteFileImage(const QString& fileName, const QByteArray& image);
    int32_t SaveFile();
    int32_t SaveStream();
    void MarkSaved();
    TDateTime Now() const { return TheClock->Now(); }

    Clock* TheClock;
    FileReplacer* Replacer;
};
