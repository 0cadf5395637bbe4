// A request of the page that wants an answer from the host (a completion list, a hover),
// as an engine that offers the page a request channel hands it to the control.
//
//     completion  7  ["cpp", "12", "5", "pri", "3", "character", "."]
//     cancel      7  []
//
// Engines only move requests: what a kind means and what its arguments hold is the
// control's business. The control answers, when it does, with a script of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Kestro {

/// One request of the page: its kind, the number the page gave it (so that the answer
/// and a later cancellation can name it), and its arguments, all texts.
struct TPageRequest {
    std::u16string Kind;
    std::uint32_t Id = 0;
    std::vector<std::u16string> Arguments;
};

}  // namespace Kestro
