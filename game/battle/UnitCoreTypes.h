#pragma once

// Makes the unit core's components nameable in object templates (with the fields a template sets) and its
// animator state behaviours nameable in controllers. Safe to call more than once; also done at start-up.
void RegisterUnitCoreTypes();
