// Registration of the engine's saved classes and room types, called once at start-up.
#pragma once

// Hot spots, things, frame sets and room-stack nodes for the object stream; the plain room for
// the world script.
void RegisterEngineClasses();
