// The expression builder as the designer sees it: the builder buttons of the
// settings dialog, the inspector and the text editors call it. The builder's
// window installs it; while it is empty the buttons are hidden or disabled.
#pragma once

#include <QString>

#include <functional>

namespace lum {

class TComponent;
class TQREvEnvironment;
class TWinControl;

// Edits expression under heading (empty: the builder's own) for component
// with the functions of environment; with a host form the builder sits
// inside it. True on OK with the accepted text in expression; on cancel the
// expression is emptied and false comes back.
using TExpressionBuilder = std::function<bool(const QString& heading, QString& expression, TComponent* component,
                                              TQREvEnvironment* environment, TWinControl* hostForm)>;

// The builder in force; replace it through TScopedOverride.
TExpressionBuilder& ExpressionBuilder();

}  // namespace lum
