/*
 * Builds the level catalogue from a single ordered list of display names. The constructor walks
 * that list and derives each entry's image name and json file from the name's stem, so renaming a
 * picture also changes the files it refers to.
 */
#include "playfield/Levels.h"

#include <cctype>

const std::vector<std::string_view>& Levels::DisplayNames() {
  // Position matters: the level picker shows the first entries up to the unlocked count, so
  // inserting or reordering names changes what an existing count unlocks. The views point at
  // string literals, which live as long as the program.
  static const std::vector<std::string_view> names{
      "Game Boy",
      "Pineapple With Sunglasses",
      "Smile",
      "Burger",
      "Whale",
      "Xmas Deer",
      "Ice Cream",
      "Camera",
      "Palm Tree",
      "Sunglasses",
      "Swim Ring",
      "Duck",
      "Fox",
      "Watermelon",
      "Purple Mushroom",
      "Gru",
      "Cocktail",
      "Santa Hat",
      "Lolly",
      "Sushi",
      "Tardis",
      "Coffee Cup",
      "Hot Dog",
      "Tiger",
      "Fries",
      "Donut",
      "Fire Flower",
      "Space Octopus",
      "Taco",
      "Rabbit",
      "Milk",
      "Police Man",
      "Rainbow Star",
      "Apple",
      "Cupcake",
      "Astronaut",
      "Monster #1",
      "Pear",
      "Monster #2",
      "Key",
      "Pokeball",
      "Monster #3",
      "Mushroom",
      "Pizza Slice",
      "Monster #4",
      "Space Invaders",
      "Monster #5",
      "Soldier",
      "Monster #6",
      "Santa",
      "Gift",
      "Monster #7",
      "Flower",
      "Business Man",
      "Monster #8",
      "Cool Emoji",
      "Monster #9",
      "Wink",
      "Devil",
      "Monster #10",
      "Rocket",
      "Love",
      "Monster #11",
      "Lightning",
      "Ghost",
      "Monster #12",
      "Candle",
      "Monster #13",
      "Bulb",
      "Ladybug",
      "Potion",
      "Skull",
      "Acorn",
      "Battery",
      "Magnifying Glass",
      "Umbrella",
      "Rainbow",
      "Clock",
      "Nerd",
      "Batman",
      "Joker",
      "Rainbow Heart",
      "Lucha Libre",
      "Basketball Ring",
      "Sword",
      "Bitcoin",
      "Spade",
      "Diamond",
      "Fish",
      "Clubs",
      "Snail",
      "Watermelon Slice",
      "Piggie",
      "Birthday Cake",
      "Viking Helmet",
      "Cursor",
      "Christmas Tree",
      "Trophy",
      "Karate Kid",
      "Crown",
  };
  return names;
}

// "Monster #1" becomes "monster_1". Names differing only in case or "#" would share one stem, and
// so the same files.
std::string Levels::Stem(std::string_view displayName) {
  std::string stem;
  for (const char c : displayName) {
    if (c == '#') continue;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    stem += c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return stem;
}

Levels::Levels() {
  for (const std::string_view name : DisplayNames()) {
    const std::string stem = Stem(name);
    // Image comes before json file; both are strings, so swapping them would still compile. "Duck"
    // gives "duck_generated" and "duck.json"; `pixels` stays empty here.
    levels.emplace_back(std::string(name), stem + "_generated", stem + ".json");
  }
}
