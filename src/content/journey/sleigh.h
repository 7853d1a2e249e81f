// The rooms of the sleigh flight and the end.
#pragma once

// Makes the type words SKY and END known to the world script.
void RegisterSleighClasses();
