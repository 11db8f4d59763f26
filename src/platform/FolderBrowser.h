#pragma once
// The desktop's folder chooser. The dialog lives in a windowing library; the core is given one.
#include <QString>

class FolderBrowser {
public:
    virtual ~FolderBrowser() = default;
    // Opens on initialFolder; true and the chosen folder when the user confirmed one.
    virtual bool BrowseForFolder(const QString& title, const QString& initialFolder, QString& folder) = 0;
};
