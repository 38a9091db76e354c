// Helpers shared by the expression tests: what a case expects of a value.
#pragma once

#include "engine/expr/value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lum::evtest {

// kind selects which field Matches compares; the others keep their defaults. s holds both the
// expected string and the expected error message.
struct TExpect {
    TQREvResultType kind;
    int32_t i = 0;
    double f = 0;
    QString s;
    bool b = false;
};

// Each maker fills only the field for its kind; Err with no argument expects an empty message.
inline TExpect Int(int32_t v) { return {resInt, v, 0, {}, false}; }
inline TExpect Float(double v) { return {resDouble, 0, v, {}, false}; }
inline TExpect Str(const QString& v) { return {resString, 0, 0, v, false}; }
inline TExpect Bool(bool v) { return {resBool, 0, 0, {}, v}; }
inline TExpect Err(const QString& v = QString()) { return {resError, 0, 0, v, false}; }

// Returns a gtest assertion result, so EXPECT_TRUE prints why a value did not match.
inline ::testing::AssertionResult Matches(const TQREvValue& got, const TExpect& want)
{
    // On a kind mismatch the message shows every field of the value that was got.
    if (got.kind != want.kind)
        return ::testing::AssertionFailure() << "kind " << int(got.kind) << " (\"" << got.strResult.toStdString()
                                             << "\", " << got.intResult << ", " << got.dblResult << "), wanted "
                                             << int(want.kind);
    bool same = true;
    switch (want.kind) {
    case resInt: same = got.intResult == want.i; break;
    case resDouble:
        // Doubles match exactly or within a relative 1e-12 of want; when want is 0 the tolerance
        // is 0, so only an exact 0 matches.
        same = got.dblResult == want.f || std::abs(got.dblResult - want.f) <= 1e-12 * std::abs(want.f);
        break;
    case resBool: same = got.booResult == want.b; break;
    // Strings, errors and any other kind compare strResult.
    default: same = got.strResult == want.s; break;
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got int " << got.intResult << ", float " << got.dblResult << ", text \""
                                         << got.strResult.toStdString() << "\", bool " << got.booResult;
}

}  // namespace lum::evtest
