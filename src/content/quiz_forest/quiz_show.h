// The rooms of the quiz show.
#pragma once

// Makes the classes of this area known to the world script and to saved games.
void RegisterQuizClasses();
