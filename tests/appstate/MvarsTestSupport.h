#pragma once
// What the tests of the program state share: every folder in a temporary folder, one
// monitor of a known work area, texts with the program title and the button captions, and
// the two option stores over the state object's streams.
#include "MLanguage.h"
#include "MVARS.h"
#include "ScreenList.h"
#include "SystemFolders.h"
#include "tvProgramOptions.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace MvarsTest {

constexpr int32_t WorkWidth = 1366;
constexpr int32_t WorkHeight = 738;
constexpr int32_t TaskbarHeight = 30;
inline const QString ProgramTitle = QStringLiteral("Tolvane Notes 3.69");

inline void FillTexts(MLanguage& language)
{
    language.Captions.clear();
    for (int i = 0; i < 600; ++i) language.Captions << QStringLiteral("Caption %1").arg(i);
    language.Captions[0] = ProgramTitle;
}

class Environment {
public:
    Environment()
        : Folders(Temp.path()), FoldersScope(&Folders),
          Screens(FakeScreenList::SingleMonitor(WorkWidth, WorkHeight, TaskbarHeight)), ScreensScope(&Screens)
    {
        FillTexts(Language);
    }

    // A state object as the application core leaves it: texts linked, the stores made over
    // the streams, the skins folder set and the run-time defaults filled.
    std::unique_ptr<MVARS> MakeVars(const Clock* clock = nullptr)
    {
        auto vars = std::make_unique<MVARS>(clock);
        vars->Language = &Language;
        vars->PanelWidth = 228;
        vars->PanelHeight = 46;
        vars->DataFolder = Temp.path() + "/data/";
        vars->SkinsFolder = vars->DataFolder + "Skins/Main/";
        MakeStores(*vars);
        vars->SetDefaults();
        return vars;
    }

    static void MakeStores(MVARS& vars)
    {
        vars.Settings = std::make_unique<tvProgramOptions>(vars.Misc.get(), vars.SettingsStream.get());
        vars.UiState = std::make_unique<tvProgramOptions>(vars.Misc.get(), vars.UiStateStream.get());
    }

    QString Path(const QString& name) const { return Temp.path() + "/" + name; }

    QTemporaryDir Temp;
    RedirectedSystemFolders Folders;
    ScopedSystemFolders FoldersScope;
    FakeScreenList Screens;
    ScopedScreenList ScreensScope;
    MLanguage Language;
};

} // namespace MvarsTest
