#include "tvMainPanel.h"

#include <QByteArray>

tvMainPanel* Form1 = nullptr;

QByteArray tvNoteWindowView::UID() const { return {}; }
