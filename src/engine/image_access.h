// The game's shared image library and the pair by which rooms and things borrow its images.
#pragma once

#include <string>

class TImageNode;
class TXB7ImageData;
class TXB7Library;

// The shared library that the main window opens on "game.xb7"; nil before.
extern TXB7Library* ImageLibrary;

// When Data is nil and Name is not empty: Node := the library's image, Data := its surface;
// when the surface cannot be made the node is released again and the error passes on.
// Returns Data.
TXB7ImageData* LoadImageData(const std::string& Name, TImageNode*& Node, TXB7ImageData*& Data);
// When Node is not nil: the library's ReleaseImage; Node and Data become nil.
void ReleaseImageData(TImageNode*& Node, TXB7ImageData*& Data);
// The shared library; raises AdvException "NIL pointer detected" when none is set.
TXB7Library& GameLibrary();
