// What the engine tests share: pinned format settings, a site that records
// errors and hands the dialogs to the program's user-interaction services,
// and an engine driven through its host interface.
#pragma once

#include "framework/system/ui_services.h"
#include "tests/framework/format/fixed_settings.h"
#include "vbscript/conversions.h"
#include "vbscript/engine.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace lum::vbstest {

// Format settings for the scope of a test, put back after.
class TPinnedSettings {
public:
    explicit TPinnedSettings(const TFormatSettings& settings = test::PointSettings()) : saved_(FormatSettings())
    {
        FormatSettings() = settings;
    }
    ~TPinnedSettings() { FormatSettings() = saved_; }

private:
    TFormatSettings saved_;
};

class TRecordingSite : public IVbsSite {
public:
    void OnScriptError(const TVbsScriptError& e) override { errors.push_back(e); }
    void OnEnterScript() override { ++enters; }
    void OnLeaveScript() override { ++leaves; }
    int MsgBox(const QString& prompt, int buttons, const QString& title) override
    {
        return Ui().MessageBox(prompt, title, buttons);
    }
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& value) override
    {
        return Ui().InputBox(prompt, title, value);
    }

    std::vector<TVbsScriptError> errors;
    int enters = 0;
    int leaves = 0;
};

// An engine with a recording site.
class TScript {
public:
    TScript() { engine.SetScriptSite(&site); }

    // Parses a text (lines joined with "\n"); true without a compile error.
    bool Parse(const QString& text) { return engine.ParseScriptText(text) == S_OK; }
    bool Start() { return engine.SetScriptState(SCRIPTSTATE_STARTED) == S_OK; }
    bool Load(const QString& text) { return Parse(text) && Start(); }

    // Calls a routine through the script dispatch, as the host does.
    TVbsValue Call(const QString& name, std::vector<TVbsValue> args = {})
    {
        const TVbsRef<IVbsDispatch> d = engine.GetScriptDispatch();
        const TVbsDispId id = d->GetIDsOfNames(name);
        TVbsValue result;
        TVbsExcepInfo excep;
        lastResult = d->Invoke(id, DISPATCH_METHOD, args, result, excep);
        return result;
    }

    const TVbsScriptError* Error() const { return site.errors.empty() ? nullptr : &site.errors.back(); }

    TRecordingSite site;
    TVbsEngine engine;
    TVbsResult lastResult = S_OK;
};

inline QString Lines(std::initializer_list<const char*> lines)
{
    QStringList l;
    for (const char* s : lines)
        l << QString::fromUtf8(s);
    return l.join(u'\n');
}

// A value as the tables write it: texts as they are, numbers and dates as
// CStr shows them under the pinned settings, arrays as "(a, b)".
inline QString Show(const TVbsValue& v)
{
    switch (v.Type()) {
    case TVbsType::Null: return QStringLiteral("Null");
    case TVbsType::Object: return v.AsObject() ? QStringLiteral("Object") : QStringLiteral("Nothing");
    case TVbsType::Error: return QStringLiteral("Error %1").arg(v.AsError());
    case TVbsType::Array: {
        QStringList items;
        for (const TVbsValue& item : v.AsArray()->Items())
            items << Show(item);
        return u'(' + items.join(QStringLiteral(", ")) + u')';
    }
    default: return VbsToString(v);
    }
}

// A row of an expression table: the subtype and value it gives, or (type
// null) "number text" of its error.
struct TCase {
    const char* expression;
    const char* type;
    const char* value;
};
constexpr const char* kErr = nullptr;

// Evaluates an expression as a function result through the engine: the
// value as Show writes it and its TypeName, or the error and no type.
inline QString Evaluate(const char* expression, QString& type)
{
    TScript s;
    const QString text = QStringLiteral("Function F()\nF = %1\nEnd Function").arg(QString::fromUtf8(expression));
    TVbsValue v;
    if (s.Load(text))
        v = s.Call(QStringLiteral("F"));
    if (!s.site.errors.empty()) {
        type.clear();
        const TVbsScriptError& e = s.site.errors.back();
        return QStringLiteral("%1 %2").arg(e.number).arg(e.description);
    }
    type = v.TypeName();
    return Show(v);
}

inline void Check(std::initializer_list<TCase> cases, const TFormatSettings& settings = test::PointSettings())
{
    TPinnedSettings pin(settings);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.expression);
        QString type;
        const QString value = Evaluate(c.expression, type);
        EXPECT_EQ(value, QString::fromUtf8(c.value));
        EXPECT_EQ(type, c.type ? QString::fromUtf8(c.type) : QString());
    }
}

}  // namespace lum::vbstest

inline void PrintTo(const lum::TVbsScriptError& e, std::ostream* os)
{
    *os << e.number << " " << e.description.toStdString() << " @" << e.line << ":" << e.character;
}
