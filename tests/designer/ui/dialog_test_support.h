// What the design dialogs' tests share: finding a dialog's widget by name,
// and a language in which every text is its own number ("#33264"), so a test
// sees which text each caption and hint was taken from.
#pragma once

#include "document/translation.h"
#include "framework/system/paths.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace lum::test {

// The child widget of that name and class; a failure when there is none.
template <class W>
W* Find(const QWidget& dialog, const char* name)
{
    W* widget = dialog.findChild<W*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// The numbered language, in force for the scope.
class TNumberedLanguage {
public:
    static constexpr int kTexts = 1000;

    TNumberedLanguage()
    {
        QStringList texts;
        for (int i = 0; i < kTexts; ++i)
            texts.push_back(Text(kLanguageBaseId + i));
        Write("Layout.LNG", {QStringLiteral("NUM"), QStringLiteral("Numbers")});
        Write("Layout.NUM", texts);
        SetExecutablePath(dir_.filePath(QStringLiteral("qrlumeno")));
        BuildLanguageMenu(kLanguageBaseId, QLatin1String(kLanguagePrefix));
        selected_ = SelectLanguage(QStringLiteral("NUM"), kLanguageBaseId);
    }
    ~TNumberedLanguage()
    {
        UseBuiltInTexts();
        SetExecutablePath(QString());
    }
    TNumberedLanguage(const TNumberedLanguage&) = delete;
    TNumberedLanguage& operator=(const TNumberedLanguage&) = delete;

    bool Selected() const { return selected_; }
    static QString Text(int id) { return QStringLiteral("#%1").arg(id); }

private:
    void Write(const char* name, const QStringList& lines)
    {
        QFile file(dir_.filePath(QLatin1String(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write((lines.join(u'\n') + u'\n').toUtf8());
    }

    QTemporaryDir dir_;
    bool selected_ = false;
};

}  // namespace lum::test
