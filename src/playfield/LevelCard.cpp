/*
 * Writes a picture's name and image path into the card's widgets, skipping null ones.
 */
#include "playfield/LevelCard.h"

#include "platform/Widgets.h"

void LevelCard::SetValues(const std::string& n, const std::string& i) {
  if (title != nullptr) title->text = n;
  if (image != nullptr) image->picture = i;
}
