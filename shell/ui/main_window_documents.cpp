/*
 * Every function here passes straight to its Lum counterpart in document_commands. Only
 * DocOpenFile adds a step: it narrows what LumOpenFile returns to a design form.
 */
#include "shell/ui/main_window_documents.h"

#include "designer/design_form.h"
#include "designer/lum_form.h"
#include "shell/document_commands.h"

namespace lum {

// dynamic_cast gives nullptr both when nothing was opened and when the opened object is not a
// design form.
TCustomLumDesignForm* DocOpenFile(TCustomLumForm& main, const QString& fileName)
{
    return dynamic_cast<TCustomLumDesignForm*>(LumOpenFile(main, fileName));
}

void DocOpenClick(TCustomLumForm& main) { LumOpenClick(main); }

void DocNewClick(TCustomLumForm& main) { LumNewClick(main); }

void DocNewDmClick(TCustomLumForm& main) { LumNewDmClick(main); }

void DocSaveClick(TCustomLumForm& main) { LumSaveClick(main); }

void DocSaveAsClick(TCustomLumForm& main) { LumSaveAsClick(main); }

void DocSaveAsFormFile(TCustomLumForm& main) { SaveAsFormFile(main); }

void DocCloseClick(TCustomLumForm& main) { LumCloseClick(main); }

void DocCloseAllClick(TCustomLumForm& main) { LumCloseAllClick(main); }

bool DocFormCloseQuery(TCustomLumForm& main) { return FormCloseQuery(main); }

}  // namespace lum
