/*
 * Defines the data layer's shared closed-dataset message and the thrower for a missing field name.
 */
#include "framework/data/data_error.h"

namespace lum {

QString ClosedDataSetText() { return QStringLiteral("Cannot perform this operation on a closed dataset"); }

void FieldNotFound(const QString& name) { throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name)); }

}  // namespace lum
