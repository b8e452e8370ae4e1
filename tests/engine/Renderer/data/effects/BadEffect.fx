<?xml version="1.0" encoding="utf-8"?>
<!-- A damaged effect: the fourth value of the colour is missing. -->
<Effect creator="bad fixture">
  <Parameter name="Colour" type="float" columns="4" value="1 0 0"/>
  <Technique name="Never">
    <Pass name="Only"/>
  </Technique>
</Effect>
