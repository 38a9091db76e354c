// TfrmKestrinProperties: part of the enhanced export filters' settings, one
// page per filter and the filters offered for saving. Every change writes
// straight into the program's export settings; there is no OK or Cancel.
// A tool window that stays on top, made at the first ShowExportSettings().
#pragma once

#include "export/ks_export_settings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace lum {

// The values the window's settings component stores, applied to the
// program's settings when the window is made.
inline constexpr char kKsStoredImageDir[] = "Images";
extern const char* const kKsStoredAuthor;
extern const char* const kKsStoredKeywords;

class TfrmKestrinProperties : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKestrinProperties(QWidget* parent = nullptr);
    ~TfrmKestrinProperties() override;

    // A control by its page ("HTML" ... "WMF", or "" for the visible-filter
    // group) and caption or label.
    QWidget* Control(const QString& page, const QString& name) const;
    QTabWidget* Pages() const { return pages_; }

private:
    QWidget* DocumentPage(const QString& name, TKsQRPictureFormatSettings* settings, bool html);
    QWidget* ImagePage(const QString& name, TKsQRImageSettings* settings, bool jpeg);
    QWidget* MetafilePage(const QString& name, TKsQRMetafileSettings* settings);

    TOwned<TKsQRFilters> filters_;
    QTabWidget* pages_;
};

// Makes the window the export settings show; at desktop start-up.
void InstallKestrinProperties();

}  // namespace lum
