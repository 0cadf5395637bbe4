// The report's lines of many editors and many documents (ManyRuns.h): their rows, and
// their goals with the key and burst goals measured with other editors open.
#pragma once

#include <ostream>

namespace KestroBench {

struct TScaleOptions;
struct TScaleResults;

/// The memory of many editors and of many documents, and the switches between documents.
void PrintManyRows(std::ostream& out, const TScaleResults& results);
/// Their goal lines: memory per extra editor and per extra document, the switch, and the
/// key goals of every size and the burst goals with `options.Editors` editors open.
void PrintManyGoals(std::ostream& out, const TScaleOptions& options, const TScaleResults& results);

}  // namespace KestroBench
