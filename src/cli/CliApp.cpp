// Placeholder until the command-line tool lands.
namespace kova {}
