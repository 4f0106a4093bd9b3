// Which code path the batch functions take: the best vector target of the
// machine, chosen by Highway at run time, unless a test or benchmark takes
// another one or the scalar loops (batch::take_path).
#pragma once

namespace batch {

// Whether the scalar loops have been taken in place of the vector kernels.
bool scalar_taken();

}  // namespace batch
