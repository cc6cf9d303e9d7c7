CREATE PROCEDURE usp_wflagdb
  @codigo nvarchar(20),
  @valor nvarchar(60)
WITH ENCRYPTION AS
begin
  IF ( NOT ( @valor IS NULL ) ) OR ( @valor <> '' )
  BEGIN
    BEGIN TRANSACTION
    DELETE FROM flags_in WHERE codigo = @codigo
    INSERT INTO flags_in ( codigo , valor ) VALUES ( @codigo , @valor )
    COMMIT TRANSACTION
  END
end
