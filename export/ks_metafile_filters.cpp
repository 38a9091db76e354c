/*
 * Turns each stored report page into a new metafile file. The subclass chooses an enhanced (EMF)
 * or Windows (WMF) kind and its own settings. Start fixes the kind for the run, and the base
 * filter's EndPage calls PageBytes for each page. PageBytes records the stored page onto a canvas
 * the size of the page, painting it white first if FillUnusedArea is on.
 */
#include "export/ks_metafile_filters.h"

#include "framework/graphics/metafile.h"
#include "framework/graphics/metafile_canvas.h"

namespace lum {

LUM_REGISTER(TKsQRMetafileFilter)
LUM_REGISTER(TKsQREMFFilter)
LUM_REGISTER(TKsQRWMFFilter)

TKsQRMetafileFilter::TKsQRMetafileFilter(const QString& fileName) : TKsQRPagePictureFilter(fileName) {}

void TKsQRMetafileFilter::Start(int paperWidth, int paperHeight, TFont* font)
{
    // The kind is read once, before the base Start, so every page of a run is written as the same
    // kind.
    enhanced_ = EnhancedKind();
    Inherited::Start(paperWidth, paperHeight, font);
}

QByteArray TKsQRMetafileFilter::PageBytes(const TMetafile& page, int width, int height)
{
    // The new metafile takes the page's pixel size, and the canvas uses the page's reference
    // resolution so that the replay keeps its scale.
    TMetafile metafile;
    metafile.SetEnhanced(enhanced_);
    metafile.SetWidth(width);
    metafile.SetHeight(height);
    {
        TMetafileCanvas canvas(&metafile, page.ReferencePixelsPerInch());
        // Without the fill, any area the page does not paint stays clear in the output.
        if (MetafileSettings().FillUnusedArea()) {
            canvas.Brush()->SetColor(clWhite);
            canvas.Brush()->SetStyle(bsSolid);
            canvas.FillRect(Rect(0, 0, width, height));
        }
        page.Draw(canvas, Rect(0, 0, width, height));
        canvas.Finish();
    }
    return metafile.SaveToBytes();
}

TKsQREMFFilter::TKsQREMFFilter(const QString& fileName) : TKsQRMetafileFilter(fileName) {}

const TKsQRMetafileSettings& TKsQREMFFilter::MetafileSettings() const { return *KsQRExportSettings()->EMF(); }

TKsQRWMFFilter::TKsQRWMFFilter(const QString& fileName) : TKsQRMetafileFilter(fileName) {}

const TKsQRMetafileSettings& TKsQRWMFFilter::MetafileSettings() const { return *KsQRExportSettings()->WMF(); }

}  // namespace lum
