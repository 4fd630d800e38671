// The UI elements are headers only for now; this unit gives the library its archive.
#include "engine/ui/ui_elements.hpp"
