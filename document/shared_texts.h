// The texts many windows share, kept in the language in force by a
// callback the document layer registers at start-up: the program title
// with version and language, the names of the primary index, files and
// modules, "None", "Modified", the limit message, the open-error templates
// and top menu names, and the palette page names. The file descriptions of
// reports and data modules (file_kinds.h) follow too.
#pragma once

#include <QString>
#include <QStringList>

namespace lum {

struct TSharedTexts {
    QString programTitle;      // name, two blanks, version, a blank, language
    QStringList primaryLists;  // "Primary", "Files", "DataModule files"
    QString none;              // "None"
    QString modified;          // "Modified"
    QString componentLimit;    // "Maximum components reached !"
    // The table and query open-error templates, then the top menus
    // "File", "Edit", "View", "Tools" without their accelerators.
    QStringList openErrorsAndMenus;
    QString untitled;  // the page names of the component palette
    QString bands;
    QString controls;
    QString extra;
};

const TSharedTexts& SharedTexts();

// Registers the callback (which runs at once); the uninstall takes it off.
void InstallSharedTexts();
void UninstallSharedTexts();

}  // namespace lum
