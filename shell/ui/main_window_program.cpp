// The program body's desktop road (TLumenoProgram).
#include "shell/ui/main_window.h"

#include "designer/ui/align_palette.h"
#include "designer/ui/comp_props.h"
#include "designer/ui/db_manager.h"
#include "designer/ui/large_prop.h"
#include "export/ui/export_settings_window.h"
#include "framework/core/application.h"
#include "framework/system/ui_services.h"
#include "shell/ui/report_manager.h"
#include "shell/ui/report_setup_dialog.h"
#include "shell/ui/splash_form.h"

#include <QTimer>

namespace lum {

namespace {

// The design forms of the command line's files are up before their runs.
constexpr int kCommandLineRunDelay = 500;

}  // namespace

const std::vector<TLumenoProgram::TLongLivedForm>& TLumenoProgram::LongLivedForms()
{
    // In the order they are made: the alignment palette, the report setup,
    // the database manager, the inspector, the report manager and the large
    // property window, then the export printables' property pages (only
    // those that exist join); and the holder of the export settings window,
    // which its first showing makes.
    static const std::vector<TLongLivedForm> forms{
        {"FrmAlign", [] { return std::make_unique<TFrmAlign>(); }, {}, {}},
        {"frmReportSetUp",
         [] { return std::make_unique<TStartUpReportSetup>(); },
         [](QObject& form) { static_cast<TStartUpReportSetup&>(form).SaveSettings(); },
         {}},
        {"DbManager", [] { return std::make_unique<TfrmDbManager>(); },
         [](QObject& form) { static_cast<TfrmDbManager&>(form).SaveSettings(); },
         [](QObject& form) { static_cast<TfrmDbManager&>(form).Unregister(); }},
        {"CompProps", [] { return std::make_unique<TfrmCompProps>(); }, {}, {}},
        {"RepManag", [] { return std::make_unique<TfrmReportManager>(); },
         [](QObject& form) { static_cast<TfrmReportManager&>(form).SaveSettings(); },
         [](QObject& form) { static_cast<TfrmReportManager&>(form).Unregister(); }},
        {"LargeProp", [] { return std::make_unique<TfrmLargeProp>(TfrmCompProps::Instance()); }, {}, {}},
        {"ExportSettings", [] { return std::make_unique<TExportSettingsHolder>(); }, {}, {}},
    };
    return forms;
}

TLumenoProgram::TLumenoProgram(std::vector<TLongLivedForm> forms) : table_(std::move(forms)) {}

TLumenoProgram::~TLumenoProgram() { ShutDown(); }

QWidget* TLumenoProgram::Splash() const { return splash_; }

void TLumenoProgram::Start(const QStringList& arguments)
{
    if (main_)
        return;
    auto* splash = new TfrmStartUp;
    splash_ = splash;
    splash->ShowNow();

    main_ = new TfrmLumeno(Application());
    main_->SetRunDelay(kCommandLineRunDelay);
    window_ = main_->Window();
    for (const TLongLivedForm& form : table_)
        if (std::unique_ptr<QObject> object = form.create ? form.create() : nullptr)
            forms_.push_back({&form, std::move(object)});

    window_->ShowStrip();
    // The configuration is in force before the command line opens anything.
    main_->WindowActivated();
    // Once the desktop framed the window (or after two seconds without a
    // frame): the design forms go below it.
    WhenFramed(0, arguments);
    splash->ShowOkButton();
}

void TLumenoProgram::WhenFramed(int waited, const QStringList& arguments)
{
    constexpr int kStep = 50;
    constexpr int kMaxWait = 2000;
    const bool framed = window_ && window_->isVisible() && window_->frameGeometry() != window_->geometry();
    if (!framed && waited < kMaxWait && window_) {
        QTimer::singleShot(kStep, window_, [this, waited, arguments] { WhenFramed(waited + kStep, arguments); });
        return;
    }
    if (!main_)
        return;
    try {
        main_->FirstShow(arguments);
    } catch (...) {
        ShowCurrentException();
    }
    // Stay-on-top is the window manager's to keep; without one the design
    // forms just opened would cover the splash.
    if (splash_)
        splash_->raise();
}

void TLumenoProgram::ShutDown()
{
    if (!main_)
        return;
    const auto step = [](const std::function<void(QObject&)>& action, QObject& object) {
        try {
            if (action)
                action(object);
        } catch (...) {
            ShowCurrentException();
        }
    };
    main_->Shutdown();
    for (TMadeForm& form : forms_)
        step(form.entry->saveSettings, *form.object);
    while (!forms_.empty()) {
        step(forms_.back().entry->unregister, *forms_.back().object);
        forms_.pop_back();
    }
    main_->Free();
    main_ = nullptr;
    // The window goes after its form: the speed bars' buttons belong to the
    // form and stand on the window's panels.
    delete window_;
    delete splash_;
}

}  // namespace lum
