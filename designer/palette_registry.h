// The palette registry: which component classes a user may place on a
// report, grouped in named pages, each with its 24 x 24 image and its hint.
// The main window builds one component bar page per palette page. One
// registry for the program, filled at start-up; the class registry that
// report files are read through gets every class registered here too.
#pragma once

#include "framework/controls/tool_bar.h"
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

// The palette's images: 24 x 24, drawn transparent where the bitmap had the
// colour of its bottom-left pixel. Buttons hold it weakly (it may go first).
// Tool bars draw their buttons' glyphs from it too.
class TLumImageList : public TObject, public IToolImages {
public:
    static constexpr int kSize = 24;
    // Adds a bitmap and gives its index; -1 for an image that is null.
    int AddMasked(const QImage& bitmap);
    int Count() const { return static_cast<int>(images_.size()); }
    // A null image out of range.
    QImage Image(int index) const;
    void Clear() { images_.clear(); }

    // IToolImages
    int ImageCount() const override { return Count(); }
    int ImageWidth() const override { return kSize; }
    int ImageHeight() const override { return kSize; }
    // A disabled glyph is drawn grey and faint.
    void DrawImage(TCanvas& canvas, int x, int y, int index, bool enabled) const override;

private:
    std::vector<QImage> images_;
};

// Registers each class on the page in order: on a palette page, or with an
// empty page only in the class registry. A class already on the palette
// raises Exception "Duplicate class" + its name and stops that call.
void RegisterLumComponents(const QString& page, std::initializer_list<const TMetaClass*> classes);
void RegisterLumComponents(const QString& page, const std::vector<const TMetaClass*>& classes);
// Takes a registered class off its page and puts it first on page, which is
// made first in the page list when missing. The old page stays, also empty.
void MoveLumComponentPage(const QString& page, const QString& className);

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

// The palette's image list, with "BARROW", "BLEFT" and "BRIGHT" (the bar's
// own buttons) first.
TLumImageList& LumPaletteImages();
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
