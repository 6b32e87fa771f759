#pragma once

namespace eng {

/// Registers every engine component type that content files may name. Safe to call twice.
void registerEngineTypes();

} // namespace eng
