// Anchor of the resource library; pictures drawn in code live beside it.
namespace lumtaris::resources {
int anchor = 0;
}
