#pragma once

// Adds the SVG tags (svg, g, rect, path, circle, text, image) to the engine's tag
// registry, which is global: these tags make SVG elements wherever they stand.
void RegisterSVGElements();
