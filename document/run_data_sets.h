// The data of a run: the data sets a report form reaches (its own and those
// of the data modules its links name), opened masters first before the run
// and closed after it. Which data set is another's master is the data-set
// adapters' answer (dataset_adapters.h).
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace lum {

class TComponent;
class TDataSet;

// The form's own data sets in component order, then, in place of each link,
// the data sets of its module and of the modules that one links, each module
// once. The report's expressions see these.
std::vector<TDataSet*> FormDataSets(TComponent* form);

// Told of a data set that does not open (or close), with the message that
// names it ("Data set NAME does not open: ..."). The default shows it to the
// user; the batch road raises ERunError instead.
using TDataSetErrorSink = std::function<void(TDataSet* dataSet, const QString& message)>;

// Opens dataSet, its master first and that one's master before it. False
// for none, or when one of them does not open (the error goes to onError;
// the masters opened before it stay open). An open data set gives true.
bool OpenDataSet(TDataSet* dataSet, const TDataSetErrorSink& onError = {});
// Closes dataSet, its master first. False for none or when one does not close.
bool CloseDataSet(TDataSet* dataSet, const TDataSetErrorSink& onError = {});

// Every data set the component (a form or a data module) owns, in order,
// each by OpenDataSet; a data-module link opens its module's data sets
// (each module once) without counting them. Every one is tried; false when
// one of the component's own did not open, or for none.
bool OpenAllDataSets(TComponent* component, const TDataSetErrorSink& onError = {});
// Closes every active data set the component owns, details before their
// masters; the modules' data sets stay open for the next run. One that does
// not close beeps, makes the result false, and the rest still close.
bool CloseAllDataSets(TComponent* component);

// OpenDataSet raising ERunError for a data set that does not open.
void OpenDataSetOrRaise(TDataSet* dataSet);
// The sink that raises ERunError with the message.
void RaiseDataSetError(TDataSet* dataSet, const QString& message);

}  // namespace lum
