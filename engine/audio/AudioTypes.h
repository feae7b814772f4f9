#pragma once

class Registry;

// The audio components: AudioSource and AudioListener.
void RegisterAudioTypes(Registry& registry);
