#pragma once

namespace grel {

// Registers the pattern library's components, and pattern files as a template format.
void RegisterPatternTypes();

}  // namespace grel
