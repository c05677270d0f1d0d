// The find game's object places: one table of twelve per level, laid out on each level's picture.
#include "games/FindLayout.h"

#include <array>
#include <cstddef>

namespace findlayout {

namespace {

using LevelPlaces = std::array<ObjectPose, kObjectsPerLevel>;

// The places of levels 2 to 8 and 10 to 13 are the ones the content pipeline draws the level pictures around
// (tools/content/find-layouts.json); a CTest check keeps the two in agreement.
constexpr std::array<LevelPlaces, kLevelCount> kPlaces{{
    // Level 1, farm animals (fixed)
    {{{934.19F, 513.02F, 0.8F},
      {728.47F, 478.21F, 1.2F},
      {350.8F, 429.06F, 0.6F},
      {471.32F, 105.47F, 1.3F},
      {112.07F, 366.59F, 0.85F},
      {171.18F, 81.92F, 1.0F},
      {899.65F, 116.74F, 0.8F},
      {344.66F, 281.6F, 1.0F},
      {619.47F, 233.47F, 1.0F},
      {97.5F, 195.58F, 1.3F},
      {697.76F, 80.9F, 1.0F},
      {940.33F, 290.82F, 0.6F}}},
    // Level 2, wild animals
    {{{438.6F, 182.21F, 0.94F},
      {493.38F, 418.69F, 0.68F},
      {688.46F, 307.38F, 1.0F},
      {267.59F, 513.51F, 0.63F},
      {212.58F, 325.38F, 1.09F},
      {887.24F, 217.23F, 1.02F},
      {767.17F, 112.35F, 0.79F},
      {602.82F, 143.63F, 1.21F},
      {85.5F, 515.24F, 1.14F},
      {872.23F, 423.15F, 0.75F},
      {105.44F, 213.62F, 0.88F},
      {690.89F, 473.23F, 0.84F}}},
    // Level 3, sea animals
    {{{466.65F, 68.38F, 0.89F},
      {486.03F, 316.68F, 0.82F},
      {328.4F, 250.9F, 0.66F},
      {270.2F, 367.36F, 0.62F},
      {852.78F, 278.93F, 0.76F},
      {866.74F, 552.98F, 0.77F},
      {186.75F, 132.68F, 1.09F},
      {689.3F, 322.36F, 0.6F},
      {943.83F, 419.44F, 0.63F},
      {689.06F, 68.25F, 0.91F},
      {121.69F, 265.75F, 0.95F},
      {116.69F, 583.35F, 0.92F}}},
    // Level 4, birds and bugs
    {{{923.3F, 411.21F, 0.87F},
      {515.14F, 162.87F, 1.05F},
      {808.7F, 175.61F, 1.14F},
      {204.64F, 541.41F, 0.62F},
      {335.23F, 122.04F, 0.81F},
      {777.18F, 339.88F, 1.03F},
      {483.25F, 483.12F, 0.69F},
      {455.36F, 280.59F, 0.7F},
      {77.26F, 490.71F, 0.62F},
      {281.29F, 279.79F, 1.16F},
      {346.12F, 540.56F, 0.72F},
      {539.13F, 316.39F, 0.61F}}},
    // Level 5, fruit
    {{{382.87F, 439.49F, 1.0F},
      {777.09F, 438.98F, 1.0F},
      {577.5F, 78.98F, 1.0F},
      {745.49F, 251.81F, 1.0F},
      {153.66F, 188.75F, 1.0F},
      {328.39F, 124.91F, 1.0F},
      {589.77F, 282.79F, 1.0F},
      {302.79F, 596.29F, 1.0F},
      {939.62F, 536.95F, 1.0F},
      {86.68F, 409.33F, 1.0F},
      {594.11F, 449.38F, 1.0F},
      {889.63F, 280.35F, 1.0F}}},
    // Level 6, vegetables
    {{{719.87F, 123.75F, 1.65F},
      {270.35F, 62.25F, 0.83F},
      {339.24F, 212.51F, 1.17F},
      {105.66F, 510.43F, 1.08F},
      {859.16F, 519.34F, 1.0F},
      {429.39F, 426.62F, 0.94F},
      {698.44F, 322.14F, 1.02F},
      {939.55F, 275.48F, 0.94F},
      {109.68F, 320.3F, 0.85F},
      {309.4F, 365.84F, 0.61F},
      {184.37F, 204.99F, 1.01F},
      {714.36F, 565.04F, 0.91F}}},
    // Level 7, food and drink
    {{{769.88F, 399.86F, 1.16F},
      {923.36F, 423.25F, 0.75F},
      {460.53F, 218.64F, 0.96F},
      {99.17F, 307.9F, 1.19F},
      {878.66F, 579.28F, 0.72F},
      {269.66F, 68.85F, 0.79F},
      {783.7F, 124.09F, 0.63F},
      {307.06F, 561.38F, 0.62F},
      {503.56F, 407.97F, 0.94F},
      {608.66F, 279.19F, 0.76F},
      {833.66F, 220.9F, 0.74F},
      {226.87F, 408.86F, 0.63F}}},
    // Level 8, vehicles
    {{{907.83F, 251.87F, 0.94F},
      {793.15F, 563.09F, 1.03F},
      {169.02F, 254.49F, 0.98F},
      {761.58F, 244.58F, 0.61F},
      {198.83F, 76.98F, 0.74F},
      {827.77F, 139.39F, 0.83F},
      {287.83F, 187.5F, 0.75F},
      {454.07F, 315.73F, 1.14F},
      {563.23F, 445.89F, 0.9F},
      {865.74F, 389.85F, 1.03F},
      {623.72F, 195.9F, 0.88F},
      {90.19F, 418.84F, 0.87F}}},
    // Level 9, clothes (fixed; the x of objects 7, 8, 11 and 12 follows the screen edges, below)
    {{{817.15F, 435.37F, 0.5F},
      {331.78F, 531.46F, 0.6F},
      {232.45F, 540.01F, 0.4F},
      {368.64F, 406.53F, 0.5F},
      {684.03F, 589.82F, 0.7F},
      {710.66F, 448.51F, 0.6F},
      {0.0F, 508.93F, 0.85F},
      {0.0F, 329.73F, 0.55F},
      {785.41F, 553.98F, 0.7F},
      {900.1F, 481.28F, 0.7F},
      {0.0F, 187.5F, 2.5F},
      {989.0F, 278.53F, 0.4F}}},
    // Level 10, home things
    {{{286.37F, 101.8F, 1.0F},
      {449.96F, 149.17F, 1.0F},
      {249.1F, 540.02F, 1.0F},
      {516.04F, 348.24F, 1.0F},
      {941.27F, 389.19F, 1.0F},
      {198.28F, 331.99F, 1.0F},
      {743.73F, 268.25F, 1.0F},
      {688.19F, 139.79F, 1.0F},
      {820.14F, 593.89F, 1.0F},
      {664.71F, 385.33F, 1.0F},
      {75.0F, 446.35F, 1.0F},
      {90.26F, 193.8F, 1.0F}}},
    // Level 11, toys and play
    {{{755.37F, 311.63F, 0.89F},
      {226.47F, 324.83F, 0.93F},
      {169.26F, 176.95F, 1.0F},
      {567.75F, 331.95F, 0.88F},
      {803.73F, 536.51F, 0.61F},
      {696.57F, 109.58F, 0.71F},
      {274.97F, 559.65F, 1.21F},
      {429.63F, 201.53F, 0.66F},
      {533.34F, 204.15F, 0.72F},
      {850.08F, 74.96F, 0.72F},
      {334.33F, 252.57F, 0.89F},
      {925.11F, 503.97F, 0.67F}}},
    // Level 12, music
    {{{197.12F, 174.79F, 0.82F},
      {294.59F, 549.66F, 0.62F},
      {849.3F, 611.76F, 0.91F},
      {385.6F, 150.26F, 0.91F},
      {843.0F, 380.25F, 1.0F},
      {627.83F, 370.09F, 0.68F},
      {707.1F, 635.76F, 0.75F},
      {657.38F, 248.97F, 0.95F},
      {685.03F, 84.0F, 1.12F},
      {864.91F, 186.55F, 1.06F},
      {707.43F, 466.71F, 1.0F},
      {333.6F, 399.61F, 0.7F}}},
    // Level 13, nature and weather
    {{{739.39F, 454.95F, 1.19F},
      {94.34F, 558.41F, 0.97F},
      {285.45F, 204.26F, 0.64F},
      {135.85F, 313.61F, 1.01F},
      {896.66F, 482.78F, 0.81F},
      {656.81F, 281.85F, 0.73F},
      {881.15F, 334.34F, 0.87F},
      {349.27F, 407.95F, 1.04F},
      {503.12F, 313.81F, 0.93F},
      {483.71F, 94.92F, 0.92F},
      {306.63F, 569.29F, 1.15F},
      {885.95F, 181.29F, 1.04F}}},

}};

constexpr int kClothesLevel = 9;

}  // namespace

std::vector<ObjectPose> landscapePoses(int level, float edgeShift) {
    if (level < 1 || level > kLevelCount) {
        return {};
    }
    const LevelPlaces& places = kPlaces.at(static_cast<std::size_t>(level - 1));
    std::vector<ObjectPose> poses(places.begin(), places.end());
    if (level == kClothesLevel) {
        // The jacket, the mittens and the hat stick in from the left edge, the shorts hang at the right edge:
        // on phones they move out with the edges.
        poses[6].x = -1.4F * edgeShift;
        poses[7].x = -1.4F * edgeShift;
        poses[10].x = -1.3F * edgeShift;
        poses[11].x += edgeShift;
    }
    return poses;
}

}  // namespace findlayout
