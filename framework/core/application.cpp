/*
 * Keeps one lazily made application root in a function-local static pointer; FreeApplication
 * clears the pointer before freeing, so a later Application() builds a fresh root.
 */
#include "framework/core/application.h"

namespace lum {

LUM_REGISTER(TApplication,
    Prop("Title", &Self::Title, &Self::SetTitle))

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

namespace {

TApplication*& Root()
{
    static TApplication* root = nullptr;
    return root;
}

}  // namespace

TApplication* Application()
{
    if (!Root())
        Root() = new TApplication();
    return Root();
}

void FreeApplication()
{
    if (TApplication* app = Root()) {
        Root() = nullptr;
        app->Free();
    }
}

}  // namespace lum
