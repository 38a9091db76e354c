// The page-metafile filters: each stored page re-recorded as an enhanced
// metafile (TKsQREMFFilter) or a placeable Windows metafile
// (TKsQRWMFFilter), one file per page. With FillUnusedArea the page is
// white first; without it what the report leaves unpainted stays clear.
#pragma once

#include "export/ks_image_filters.h"

namespace lum {

class TKsQRMetafileSettings;

class TKsQRMetafileFilter : public TKsQRPagePictureFilter {
    LUM_OBJECT(TKsQRMetafileFilter, TKsQRPagePictureFilter)
public:
    explicit TKsQRMetafileFilter(const QString& fileName);
    void Start(int paperWidth, int paperHeight, TFont* font) override;
    bool Enhanced() const { return enhanced_; }

protected:
    QByteArray PageBytes(const TMetafile& page, int width, int height) override;
    virtual const TKsQRMetafileSettings& MetafileSettings() const = 0;
    virtual bool EnhancedKind() const = 0;

private:
    bool enhanced_ = true;
};

class TKsQREMFFilter : public TKsQRMetafileFilter {
    LUM_OBJECT(TKsQREMFFilter, TKsQRMetafileFilter)
public:
    explicit TKsQREMFFilter(const QString& fileName);
    QString GetDescription() const override { return QStringLiteral("Enhanced Metafile"); }
    QString GetExtension() const override { return QStringLiteral("emf"); }

protected:
    const TKsQRMetafileSettings& MetafileSettings() const override;
    bool EnhancedKind() const override { return true; }
};

class TKsQRWMFFilter : public TKsQRMetafileFilter {
    LUM_OBJECT(TKsQRWMFFilter, TKsQRMetafileFilter)
public:
    explicit TKsQRWMFFilter(const QString& fileName);
    QString GetDescription() const override { return QStringLiteral("Windows Metafile"); }
    QString GetExtension() const override { return QStringLiteral("wmf"); }

protected:
    const TKsQRMetafileSettings& MetafileSettings() const override;
    bool EnhancedKind() const override { return false; }
};

}  // namespace lum
