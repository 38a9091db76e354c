/*
 * Keeps the one expression builder for the whole program; it starts empty.
 */
#include "designer/expression_builder.h"

namespace lum {

TExpressionBuilder& ExpressionBuilder()
{
    static TExpressionBuilder builder;
    return builder;
}

}  // namespace lum
