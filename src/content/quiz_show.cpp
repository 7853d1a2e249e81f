/*
 * RegisterQuizClasses has an empty body, so calling it registers nothing.
 */
#include "content/quiz_show.h"

void RegisterQuizClasses() {}
