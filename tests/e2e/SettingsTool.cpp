// Changes stored settings between two runs of the program, as its options dialog would:
//   tv-e2e-settings FirstStartDone=1 StartInTray=1 AskBeforeClose=0
// FirstStartDone counts a start, so that the program asks none of its first start's questions.
// DueNote=LEFT,TOP,WIDTH,HEIGHT[,ONTOP] adds a note due at every start at that rectangle,
// always on top when ONTOP is 1, with the header and text of NoteHeader=T and NoteText=T given
// before it, HiddenNote= the same never due, TurnOffNote= the same due and
// turning the computer off by force; TurnOffSeconds=N sets the countdown; ExpectBackColor=C
// fails unless a note has that colour;
// DueNotes=N and HiddenNotes=N add N notes of 200 x 150, due at every start or never, spread
// over the screen and stored in one save;
// ExpectNotes=N fails (exit 3) unless the database holds N notes; ExpectText=T unless a note's
// text is T; ExpectAlarm=ITEM,HH:MM:SS unless a note has that fast-alarm item at that time of
// day; ExpectPanelPlace=X,Y unless the panel's stored place is X,Y; ExpectEdge=E,L,T,W,H unless
// a note has the hidden-at-edge mark E and the rectangle L,T,W,H; ExpectHeader=T unless a note's
// header is T; ExpectTrash=N unless N notes are in the trash; ExpectTray=B unless the start in
// the tray is B; OptionsPage=N stores the options' last page; TwoSkins=1 writes the skins
// red.tvs and blue.tvs into the skins folder; ExpectSkinFile=F unless the panel skin's file is
// named F.
#include "MVARS.h"
#include "Note_List.h"
#include "SelLang.h"
#include "TDateTime.h"
#include "Unit1.h"
#include "tvNotesMainClasses.h"
#include "tvProgramOptions.h"
#include "tvScheduleBlock.h"
#include "tvPanelSkin.h"
#include "tvTNSkin.h"
#include "TStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("tolvane-notes");
    tvNotesMainClasses core;
    if (!core.Notes || core.Notes->Load() != 0) {
        std::fprintf(stderr, "tv-e2e-settings: the notes cannot be loaded\n");
        return 1;
    }
    // The defaults of the panel's place depend on its size, as the panel sets it.
    core.Vars->PanelWidth = TForm1::PanelClientWidth;
    core.Vars->PanelHeight = TForm1::PanelClientHeight;
    core.Vars->OpenUiState();
    core.Vars->OpenSettings();
    core.Vars->LoadSettings();
    QString noteHeader = QStringLiteral("Due at start"), noteText;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        const bool on = arg.endsWith("=1");
        if (arg.startsWith("FirstStartDone=")) {
            if (on && UpdateRunCounter() < 0) return 1;
        } else if (arg.startsWith("StartInTray=")) core.Vars->StartInTray = on;
        else if (arg.startsWith("AskBeforeClose=")) core.Vars->AskBeforeClose = on;
        else if (arg.startsWith("OptionsPage=")) core.Vars->OptionsLastTab = arg.mid(int(std::strlen("OptionsPage="))).toInt();
        else if (arg.startsWith("TwoSkins=")) {
            // red.tvs and blue.tvs, each one colour all over.
            QDir().mkpath(core.Vars->SkinsFolder);
            for (const auto& [file, color] : {std::pair{"red.tvs", 0x0000FF}, std::pair{"blue.tvs", 0xFF0000}}) {
                tvTNSkin skin;
                std::copy(tvTNSkin::PanelSignature.begin(), tvTNSkin::PanelSignature.end(), skin.Signature.begin());
                skin.Kind = skin.Subkind = skin.Version = 1;
                skin.Width = tvPanelSkin::DefaultAtlasWidth;
                skin.Height = tvPanelSkin::DefaultAtlasHeight;
                skin.TransparentColor = 0xFF00FF;
                skin.Name = QString::fromLatin1(file).chopped(4);
                skin.VersionText = QStringLiteral("1.0");
                skin.Bitmap->SetSize(skin.Width, skin.Height);
                skin.Bitmap->Fill(color);
                TMemoryStream out;
                QFile f(core.Vars->SkinsFolder + QString::fromLatin1(file));
                if (skin.WriteToStream(out) != 0 || !f.open(QIODevice::WriteOnly) || f.write(out.Bytes()) < 0) return 1;
            }
        } else if (arg.startsWith("ExpectSkinFile=")) {
            if (QFileInfo(core.Vars->SkinFileName).fileName() != QString::fromUtf8(arg.mid(int(std::strlen("ExpectSkinFile="))))) {
                std::fprintf(stderr, "tv-e2e-settings: the skin file is %s\n", qPrintable(core.Vars->SkinFileName));
                return 3;
            }
        } else if (arg.startsWith("ExpectTray=")) {
            if (core.Vars->StartInTray != on) {
                std::fprintf(stderr, "tv-e2e-settings: the start in the tray is not as expected\n");
                return 3;
            }
        }
        else if (arg.startsWith("NoteHeader=")) noteHeader = QString::fromUtf8(arg.mid(arg.indexOf('=') + 1));
        else if (arg.startsWith("NoteText=")) noteText = QString::fromUtf8(arg.mid(arg.indexOf('=') + 1));
        else if (arg.startsWith("TurnOffSeconds="))
            core.Vars->TurnOffSeconds = arg.mid(arg.indexOf('=') + 1).toInt();
        else if (arg.startsWith("DueNote=") || arg.startsWith("HiddenNote=") || arg.startsWith("TurnOffNote=")) {
            const bool turnOff = arg.startsWith("TurnOffNote=");
            const bool due = turnOff || arg.startsWith("DueNote=");
            const QList<QByteArray> rect = arg.mid(arg.indexOf('=') + 1).split(',');
            if (rect.size() != 4 && rect.size() != 5) return 2;
            tvOneNote note;
            note.Assign(core.Vars->DefaultNote.get());
            note.Header = noteHeader;
            if (!noteText.isNull()) note.Text = noteText;
            note.Left = rect[0].toInt();
            note.Top = rect[1].toInt();
            note.Width = rect[2].toInt();
            note.Height = rect[3].toInt();
            note.OnTop = rect.size() == 5 && rect[4] == "1";
            if (due) {
                note.Alarm.SetQuickCode(tvQuickAlarm::CodeEveryStartup);
                tvScheduleBlock(note.Alarm.Schedule).SetReminderOn(1);
                if (turnOff)
                    tvScheduleBlock(note.Alarm.Schedule)
                        .SetFlag(tvScheduleBlockView::FlagTurnOff | tvScheduleBlockView::FlagForceTurnOff, true);
            } else {
                note.Alarm.SetQuickAlarmItem(tvQuickAlarm::ItemDontShow);
            }
            if (core.Notes->AddNewNote(note).isEmpty() || core.Notes->SaveNotes() != 0) return 1;
        } else if (arg.startsWith("DueNotes=") || arg.startsWith("HiddenNotes=")) {
            const bool due = arg.startsWith("DueNotes=");
            const int count = arg.mid(arg.indexOf('=') + 1).toInt();
            core.Notes->AutoSaveThreshold = count + 1;
            for (int n = 0; n < count; ++n) {
                tvOneNote note;
                note.Assign(core.Vars->DefaultNote.get());
                note.Header = QStringLiteral("Note %1").arg(n);
                note.Left = (n * 37) % 1600;
                note.Top = 40 + (n * 53) % 800;
                note.Width = 200;
                note.Height = 150;
                if (due) {
                    note.Alarm.SetQuickCode(tvQuickAlarm::CodeEveryStartup);
                    tvScheduleBlock(note.Alarm.Schedule).SetReminderOn(1);
                } else {
                    note.Alarm.SetQuickAlarmItem(tvQuickAlarm::ItemDontShow);
                }
                if (core.Notes->AddNewNote(note).isEmpty()) return 1;
            }
            if (core.Notes->SaveNotes() != 0) return 1;
        } else if (arg.startsWith("TrashNote=") || arg.startsWith("PlainNote=")) {
            const bool trash = arg.startsWith("TrashNote=");
            tvOneNote note;
            note.Assign(core.Vars->DefaultNote.get());
            note.Header = QString::fromUtf8(arg.mid(arg.indexOf('=') + 1));
            note.Alarm.SetQuickAlarmItem(tvQuickAlarm::ItemDontShow);
            const QByteArray uid = core.Notes->AddNewNote(note);
            if (uid.isEmpty() || (trash && core.Notes->MoveToTrash(uid) != 0) || core.Notes->SaveNotes() != 0) return 1;
        } else if (arg.startsWith("ExpectInTrash=")) {
            // ExpectInTrash=header,0 or 1: the note with that header and its trash bit.
            const QByteArray rest = arg.mid(int(std::strlen("ExpectInTrash=")));
            const QString header = QString::fromUtf8(rest.left(rest.lastIndexOf(',')));
            const bool want = rest.endsWith(",1");
            bool found = false;
            for (const auto& entry : core.Notes->Notes)
                found = found || (entry->Note.Header == header && entry->IsInTrash() == want);
            if (!found) {
                std::fprintf(stderr, "tv-e2e-settings: no note %s with that trash bit\n", rest.constData());
                return 3;
            }
        } else if (arg.startsWith("ExpectUiInt=")) {
            const QList<QByteArray> want = arg.mid(int(std::strlen("ExpectUiInt="))).split(',');
            if (want.size() != 2) return 2;
            int32_t value = 0;
            if (core.Vars->UiState->GetInt32(QString::fromLatin1(want[0]), value) != 0 || value != want[1].toInt()) {
                std::fprintf(stderr, "tv-e2e-settings: %s is %d\n", want[0].constData(), int(value));
                return 3;
            }
        } else if (arg.startsWith("ExpectNotes=")) {
            const int want = arg.mid(int(std::strlen("ExpectNotes="))).toInt();
            if (core.Notes->Count() != want) {
                std::fprintf(stderr, "tv-e2e-settings: %d notes stored\n", int(core.Notes->Count()));
                return 3;
            }
        } else if (arg.startsWith("ExpectPanelPlace=")) {
            const QList<QByteArray> place = arg.mid(int(std::strlen("ExpectPanelPlace="))).split(',');
            if (place.size() != 2) return 2;
            if (core.Vars->PanelX != place[0].toInt() || core.Vars->PanelY != place[1].toInt()) {
                std::fprintf(stderr, "tv-e2e-settings: the panel's place is %d,%d\n", int(core.Vars->PanelX),
                             int(core.Vars->PanelY));
                return 3;
            }
        } else if (arg.startsWith("ExpectBackColor=")) {
            bool ok = false;
            const int32_t want = arg.mid(int(std::strlen("ExpectBackColor="))).toInt(&ok, 0);
            bool found = false;
            for (const auto& entry : core.Notes->Notes) found = found || entry->Note.BackColor == want;
            if (!ok || !found) {
                std::fprintf(stderr, "tv-e2e-settings: no note has that colour\n");
                return 3;
            }
        } else if (arg.startsWith("ExpectText=")) {
            const QString want = QString::fromUtf8(arg.mid(int(std::strlen("ExpectText="))));
            bool found = false;
            for (const auto& entry : core.Notes->Notes) found = found || entry->Note.Text == want;
            if (!found) {
                std::fprintf(stderr, "tv-e2e-settings: no note has that text\n");
                return 3;
            }
        } else if (arg.startsWith("ExpectAlarm=")) {
            const QList<QByteArray> want = arg.mid(int(std::strlen("ExpectAlarm="))).split(',');
            if (want.size() != 2) return 2;
            bool found = false;
            for (const auto& entry : core.Notes->Notes) {
                const tvNoteTime& alarm = entry->Note.Alarm;
                DateUtils::DateParts p;
                if (alarm.QuickAlarmItem() != want[0].toInt() ||
                    !DateUtils::TryDecodeDateTime(alarm.AlarmTime.GetTime(), p))
                    continue;
                found = found || QString::asprintf("%02d:%02d:%02d", int(p.Hour), int(p.Minute), int(p.Second)).toLatin1() == want[1];
            }
            if (!found) {
                std::fprintf(stderr, "tv-e2e-settings: no note has that alarm\n");
                return 3;
            }
        } else if (arg.startsWith("ExpectHeader=")) {
            const QString want = QString::fromUtf8(arg.mid(int(std::strlen("ExpectHeader="))));
            bool found = false;
            for (const auto& entry : core.Notes->Notes) found = found || entry->Note.Header == want;
            if (!found) {
                std::fprintf(stderr, "tv-e2e-settings: no note has that header\n");
                return 3;
            }
        } else if (arg.startsWith("ExpectTrash=")) {
            const int want = arg.mid(int(std::strlen("ExpectTrash="))).toInt();
            int inTrash = 0;
            for (const auto& entry : core.Notes->Notes) inTrash += entry->IsInTrash() ? 1 : 0;
            if (inTrash != want) {
                std::fprintf(stderr, "tv-e2e-settings: %d notes in the trash\n", inTrash);
                return 3;
            }
        } else if (arg.startsWith("ExpectEdge=")) {
            const QList<QByteArray> want = arg.mid(int(std::strlen("ExpectEdge="))).split(',');
            if (want.size() != 5) return 2;
            bool found = false;
            for (const auto& entry : core.Notes->Notes) {
                const tvOneNote& n = entry->Note;
                found = found || (n.HiddenAtEdge == want[0].toInt() && n.Left == want[1].toInt() &&
                                  n.Top == want[2].toInt() && n.Width == want[3].toInt() && n.Height == want[4].toInt());
            }
            if (!found) {
                for (const auto& entry : core.Notes->Notes)
                    std::fprintf(stderr, "tv-e2e-settings: a note at edge %d, %d,%d %dx%d\n", int(entry->Note.HiddenAtEdge),
                                 int(entry->Note.Left), int(entry->Note.Top), int(entry->Note.Width),
                                 int(entry->Note.Height));
                return 3;
            }
        } else {
            std::fprintf(stderr, "tv-e2e-settings: unknown setting %s\n", argv[i]);
            return 2;
        }
    }
    core.Vars->SaveSettings();
    core.Notes->SaveSettings();
    core.Notes->Close();
    return 0;
}
