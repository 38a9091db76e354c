// The palette registry: which component classes a user may place on a
// report, grouped in named pages, each with its 24 x 24 image and its hint.
// The main window builds one component bar page per palette page. One
// registry for the program, filled at start-up; the class registry that
// report files are read through gets every class registered here too.
#pragma once

#include "framework/controls/menus.h"
#include "framework/core/object.h"

#include <QImage>
#include <QString>

#include <initializer_list>
#include <memory>
#include <vector>

namespace lum {

// One registered class: its image in the palette image list (-1 when none)
// and its hint (the class name until the language gives one).
struct TLumInfoRec {
    const TMetaClass* componentClass = nullptr;
    int imageIndex = -1;
    QString hint;
};

// Registers each class on the page in order: on a palette page, or with an
// empty page only in the class registry. A class already on the palette
// raises Exception "Duplicate class" + its name and stops that call.
void RegisterLumComponents(const QString& page, std::initializer_list<const TMetaClass*> classes);
void RegisterLumComponents(const QString& page, const std::vector<const TMetaClass*>& classes);
// Takes a registered class off its page and puts it first on page, which is
// made first in the page list when missing. The old page stays, also empty.
void MoveLumComponentPage(const QString& page, const QString& className);

// A page as the palette configuration hands it back: its name and the
// names of its classes in bar order.
struct TLumComponentPage {
    QString name;
    std::vector<QString> classes;
};
// Replaces the page list: each page takes the registered classes it names
// (any case; unknown names and a class named twice after its first place are
// skipped) and pages left empty are dropped. A class that no page names
// keeps its old page, at the end.
void SetLumComponentPages(const std::vector<TLumComponentPage>& pages);

// The class of a registered name (any case), nullptr otherwise.
const TMetaClass* FindLumComponentClass(const QString& name);
struct TLumComponentInfo {
    bool registered = false;
    int imageIndex = 0;
    QString hint;
};
// (registered, image, hint); a class not on the palette, or one whose hint
// is empty, gets its name without the first character as hint.
TLumComponentInfo GetLumComponentInfo(const QString& name);

int LumComponentPageCount();
// "?????" for a page or class out of range; -1 classes for a missing page.
QString LumComponentPageName(int page);
int LumComponentCount(int page);
QString LumComponentClassName(int page, int index);
TLumInfoRec* LumComponentInfoRec(int page, int index);  // nullptr out of range
// Sets the hint of a registered class, found by name without regard to case;
// false when there is none.
bool SetLumComponentHint(const QString& className, const QString& hint);

// The palette's image list: 24 x 24, each bitmap transparent where it had
// the colour of its bottom-left pixel; "BARROW", "BLEFT" and "BRIGHT" (the
// bar's own buttons) first.
inline constexpr int kPaletteImageSize = 24;
TImageList& LumPaletteImages();
// The index of a bitmap loaded by its resource name at registration: the
// bar's buttons and each class; -1 when it was missing or broken.
int LumPaletteImageIndex(const QString& resourceName);
// Decodes a bitmap, makes its bottom-left colour transparent and adds it;
// -1 when the bytes are no image (nothing added).
int AddLumPaletteBitmap(const QByteArray& bytes);

// Empties the registry and the image list (tests; the program keeps its
// registry to the end).
void ResetLumPalette();

}  // namespace lum
