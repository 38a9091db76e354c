// The data of a run: the data sets a report form reaches (its own and those
// of the data modules its links name), opened masters first before the run
// and closed details first after it.
#pragma once

#include <vector>

namespace lum {

class TComponent;
class TDataSet;

// The form's own data sets in component order, then, in place of each link,
// the data sets of its module and of the modules that one links, each module
// once. The report's expressions see these.
std::vector<TDataSet*> FormDataSets(TComponent* form);

// Opens dataSet, its master first and that one's master before it. A data
// set that does not open is shown to the user ("Data set NAME does not
// open: ...") and gives false; the ones opened before it stay open.
bool OpenDataSetMastersFirst(TDataSet* dataSet);
// The same, raising ERunError with that message instead of showing it.
void OpenDataSetMastersFirstOrRaise(TDataSet* dataSet);

// Every data set of FormDataSets, masters first. Every one is tried; false
// when one did not open.
bool OpenFormDataSets(TComponent* form);

// Closes every active data set the form owns, details before their
// masters; one that fails to close beeps and the rest still close. The
// modules' data sets stay open for the next run.
void CloseFormDataSets(TComponent* form);

}  // namespace lum
