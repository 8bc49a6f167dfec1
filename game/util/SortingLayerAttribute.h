#pragma once

// Marks a text field of a component as holding a sorting-layer name, so template tools can offer the
// layer list for it. It does nothing at run time: a component lists it next to the field when it
// registers its serialisable fields.
struct SortingLayerAttribute {};
