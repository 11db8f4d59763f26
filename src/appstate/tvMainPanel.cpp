#include "tvMainPanel.h"

tvMainPanel* Form1 = nullptr;
