#pragma once
// The folder browser as Qt's folder dialog, opened on the initial folder.
#include "FolderBrowser.h"

class tvFolderBrowserDialog : public FolderBrowser {
public:
    bool BrowseForFolder(const QString& title, const QString& initialFolder, QString& folder) override;
};
