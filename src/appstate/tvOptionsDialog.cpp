#include "tvOptionsDialog.h"

tvOptionsDialogFactory* OptionsDialogFactory = nullptr;
